#!/usr/bin/env bash
# A mouse release that never reaches the scene: the button goes down on a microphone, a menu opens
# with Alt+B while it is held, and the menu takes the release. The drag must end there, so that the
# angle slider moved next shows the angles of the new configuration, and the next drag on the right
# half moves the right microphone.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
canvas_move() { xdotool mousemove --sync $((E2E_CANVAS_X + $1)) $((E2E_CANVAS_Y + $2)); sleep 0.05; }

e2e_start "$1" || exit 1
e2e_click_content 80 529 # the spacing field: 83 cm, microphones at x = 245 and 301
xdotool key ctrl+a
xdotool type 83
xdotool key Return
sleep 0.3

canvas_move 245 200 # the left microphone
xdotool mousedown 1
canvas_move 245 210 # drag steps that leave the spacing as it is
canvas_move 245 220
xdotool key alt+b
sleep 0.5
xdotool mouseup 1
sleep 0.3
xdotool key Escape
sleep 0.5

# The angle slider pages from 0 to 10 degrees: 83 cm, 10 degrees, cardioid give 38 and 68 degrees.
e2e_click_content 265 488
sleep 0.5
e2e_shot
e2e_expect_edge 19 "255,52,49" "red 75 % edge of 38 degrees after the lost release"
e2e_expect_edge 34 "49,52,49" "grey full edge of 68 degrees after the lost release"

# A drag on the right half moves the right microphone outwards: the spacing grows.
canvas_move 301 200
xdotool mousedown 1
for x in 320 340 360 380; do canvas_move "$x" 200; done
xdotool mouseup 1
sleep 0.3
e2e_click_content 80 529
xdotool key ctrl+a ctrl+c
sleep 0.3
spacing=$(clipboard | sed -nE 's/^Abstand: ([0-9]+) cm$/\1/p')
if [ -n "$spacing" ] && [ "$spacing" -gt 83 ]; then echo "ok: the right-half drag widens the pair to $spacing cm"; else
    echo "FAIL: after the right-half drag the spacing field reads '$(clipboard)'"; E2E_FAIL=1; fi
e2e_finish
