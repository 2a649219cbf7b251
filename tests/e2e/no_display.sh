#!/usr/bin/env bash
# Without any display the application ends at once with one line that says why.
set -u
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$1" 2>&1 >/dev/null)
rc=$?
fail=0
[ "$rc" = 1 ] && echo "ok: exit code 1" || { echo "FAIL: exit code $rc"; fail=1; }
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && echo "ok: one line" || { echo "FAIL: output '$err'"; fail=1; }
printf '%s\n' "$err" | grep -q 'no display' && echo "ok: says there is no display" || { echo "FAIL: '$err'"; fail=1; }
exit $fail
