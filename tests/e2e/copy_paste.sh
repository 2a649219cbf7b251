#!/usr/bin/env bash
# Keyboard copy and paste between the two fields of the real executable: X11 delivers Ctrl+C with the
# text U+0003, which must copy and not take the typed value as Return would.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }

e2e_start "$1" || exit 1
printf 'vorher' | xclip -selection clipboard -i >/dev/null 2>&1
e2e_click_content 80 529 # the spacing field
xdotool key ctrl+a
xdotool type 123
xdotool key ctrl+a ctrl+c
sleep 0.3
if [ "$(clipboard)" = "123" ]; then echo "ok: Ctrl+C copies the typed number"; else
    echo "FAIL: after Ctrl+C the clipboard holds '$(clipboard)'"; E2E_FAIL=1; fi
e2e_click_content 225 529 # the angle field
xdotool key ctrl+a ctrl+v
sleep 0.2
# Read the field back through the clipboard: select all, copy.
printf 'vorher' | xclip -selection clipboard -i >/dev/null 2>&1
sleep 0.2
xdotool key ctrl+a ctrl+c
sleep 0.3
if [ "$(clipboard)" = "123" ]; then echo "ok: Ctrl+V pastes it into the angle field"; else
    echo "FAIL: the angle field reads '$(clipboard)'"; E2E_FAIL=1; fi
# Return takes the pasted value.
xdotool key Return ctrl+a ctrl+c
sleep 0.3
if [ "$(clipboard)" = "Winkel: 123 °" ]; then echo "ok: Return takes the pasted value"; else
    echo "FAIL: after Return the angle field reads '$(clipboard)'"; E2E_FAIL=1; fi
e2e_finish
