#!/usr/bin/env bash
# The private display of the end-to-end tests: Xvfb picks a free one itself, two runs side by side
# get different displays, and an Xvfb that does not start is reported at once instead of leaving the
# tests to find whatever display is there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fail=0

# An Xvfb that exits at once.
fake=$(mktemp -d)
printf '#!/bin/sh\necho "fake Xvfb: cannot start" >&2\nexit 1\n' >"$fake/Xvfb"
chmod +x "$fake/Xvfb"
out=$(PATH="$fake:$PATH" bash -c '. "$1/lib.sh"; DISPLAY=before-the-test; e2e_xvfb; echo "rc=$? DISPLAY=$DISPLAY"; rm -rf "$E2E_TMP"' _ "$here" 2>&1)
rm -rf "$fake"
if grep -q "FAIL: Xvfb did not start" <<<"$out" && grep -q "rc=1 DISPLAY=before-the-test$" <<<"$out"; then
    echo "ok: a failed Xvfb is reported and DISPLAY is left alone"
else
    echo "FAIL: a failed Xvfb was not reported: $out"; fail=1
fi

# Two real servers started side by side.
d1=$(bash -c '. "$1/lib.sh"; e2e_xvfb && xdpyinfo >/dev/null && echo "$DISPLAY"; kill $E2E_XVFB; rm -rf "$E2E_TMP"' _ "$here" &
     bash -c '. "$1/lib.sh"; e2e_xvfb && sleep 1 && xdpyinfo >/dev/null && echo "$DISPLAY"; kill $E2E_XVFB; rm -rf "$E2E_TMP"' _ "$here"
     wait)
if [ "$(sort -u <<<"$d1" | grep -c '^:[0-9]')" = 2 ]; then
    echo "ok: two runs got their own displays: $(tr '\n' ' ' <<<"$d1")"
else
    echo "FAIL: two runs did not get two working displays: $d1"; fail=1
fi
# The server outlives its clients: a root property set by one client is still there for the next.
# A server that resets each time its last client leaves refuses clients that arrive in that moment.
kept=$(bash -c '. "$1/lib.sh"; e2e_xvfb && xprop -root -f SAW_PROBE 8s -set SAW_PROBE kept && xprop -root SAW_PROBE
                kill $E2E_XVFB; rm -rf "$E2E_TMP"' _ "$here" 2>&1)
if grep -q 'SAW_PROBE(STRING) = "kept"' <<<"$kept"; then
    echo "ok: the display does not reset when its last client leaves"
else
    echo "FAIL: the display reset between two clients: $kept"; fail=1
fi
exit $fail
