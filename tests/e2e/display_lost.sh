#!/usr/bin/env bash
# The X server goes away under the running window (a closed remote session): the program ends by
# itself, without a crash and, in the sanitizer build, without a leak report.
set -u
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
e2e_start "$exe" || exit 1
kill "$E2E_XVFB"
for _ in $(seq 100); do kill -0 "$E2E_APP" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$E2E_APP" 2>/dev/null; then
    echo "FAIL: the program still runs after its display went away"; E2E_FAIL=1
else
    wait "$E2E_APP"; rc=$?
    # 1 is Qt's own exit for a broken X connection; a signal or a sanitizer report would be above it.
    if [ "$rc" = 1 ]; then echo "ok: ended with exit code 1"; else echo "FAIL: exit code $rc"; E2E_FAIL=1; fi
fi
if grep -q -E "Sanitizer|runtime error" "$E2E_TMP/app.log"; then
    echo "FAIL: sanitizer report:"; cat "$E2E_TMP/app.log"; E2E_FAIL=1
else
    echo "ok: no sanitizer report"
fi
e2e_finish
