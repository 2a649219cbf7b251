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

# The primary selection: what a field selects is offered to a middle click elsewhere, and a middle
# click into a field pastes what is offered.
primary() { timeout 5 xclip -selection primary -o 2>/dev/null; }
if [ "$(primary)" = "Winkel: 123 °" ]; then echo "ok: the selected field text is the primary selection"; else
    echo "FAIL: the primary selection holds '$(primary)'"; E2E_FAIL=1; fi
printf '45' | xclip -selection primary -i >/dev/null 2>&1
sleep 0.2
e2e_click_content 225 529
xdotool key End
xdotool mousemove --sync $((E2E_WX + 225)) $((E2E_CANVAS_Y - 10 + 529)) click 2
xdotool key ctrl+a ctrl+c
sleep 0.3
case "$(clipboard)" in
*45*) echo "ok: a middle click pastes the primary selection" ;;
*) echo "FAIL: after a middle click the angle field reads '$(clipboard)'"; E2E_FAIL=1 ;;
esac

# A megabyte pasted through the X clipboard (sent in parts) is taken whole, with its number at the end.
{ printf 'Abstand: '; head -c 1048576 /dev/zero | tr '\0' '0'; printf '42'; } | xclip -selection clipboard -i
sleep 0.2
e2e_click_content 80 529
xdotool key ctrl+a ctrl+v Return ctrl+a ctrl+c
for _ in $(seq 50); do [ "$(clipboard)" = "Abstand: 42 cm" ] && break; sleep 0.2; done
if [ "$(clipboard)" = "Abstand: 42 cm" ]; then echo "ok: a pasted megabyte is taken as 42"; else
    echo "FAIL: after pasting a megabyte the spacing field reads '$(clipboard | head -c 80)'"; E2E_FAIL=1; fi
e2e_finish
