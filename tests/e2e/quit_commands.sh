#!/usr/bin/env bash
# The quit paths of the real executable: Ctrl+W with the info window in front only hides it; Ctrl+W
# and Ctrl+Q on the main window end the application with exit code 0.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

for keys in ctrl+w ctrl+q; do
    e2e_start "$1" || exit 1
    visible=$(e2e_visible_windows)
    xdotool key --window "$E2E_WID" ctrl+i
    for _ in $(seq 50); do [ "$(e2e_visible_windows)" -gt "$visible" ] && break; sleep 0.1; done
    info=$(xdotool search --onlyvisible --pid "$E2E_APP" | grep -v "^$E2E_WID$" | head -n 1)
    if [ -n "$info" ]; then echo "ok: Ctrl+I shows the info window"; else echo "FAIL: no info window"; E2E_FAIL=1; fi
    xdotool windowfocus --sync "$info" 2>/dev/null
    sleep 0.3
    xdotool key ctrl+w
    for _ in $(seq 50); do [ "$(e2e_visible_windows)" -eq "$visible" ] && break; sleep 0.1; done
    if [ "$(e2e_visible_windows)" -eq "$visible" ] && kill -0 "$E2E_APP" 2>/dev/null; then
        echo "ok: Ctrl+W in the info window hides it and the application runs on"
    else
        echo "FAIL: Ctrl+W in the info window"; E2E_FAIL=1
    fi
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null
    sleep 0.3
    xdotool key "$keys"
    echo "after $keys on the main window:"
    e2e_expect_exit 0
    kill "$E2E_XVFB" 2>/dev/null
    wait "$E2E_XVFB" 2>/dev/null
done
e2e_finish
