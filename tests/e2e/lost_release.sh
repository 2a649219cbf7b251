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
visible=$(e2e_visible_windows)
xdotool key alt+b
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -gt "$visible" ] && break; sleep 0.1; done
xdotool mouseup 1
sleep 0.3
xdotool key Escape
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -eq "$visible" ] && break; sleep 0.1; done

# The angle slider pages from 0 to 10 degrees: 83 cm, 10 degrees, cardioid give 38 and 68 degrees.
e2e_click_content 265 488
# Wait for the redraw (a loaded machine may take a while), up to five seconds.
for _ in $(seq 25); do
    sleep 0.2
    e2e_shot
    # shellcheck disable=SC2046
    e2e_colour_near $(awk 'BEGIN { th = 1.5708 - 34 * 3.14159 / 180;
        printf "%d %d", 273 + 140 * cos(th) + 0.5, 360 - 140 * sin(th) + 0.5 }') "49,52,49" && break
done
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
for _ in $(seq 25); do clipboard | grep -q '^Abstand: ' && break; sleep 0.2; done
spacing=$(clipboard | sed -nE 's/^Abstand: ([0-9]+) cm$/\1/p')
if [ -n "$spacing" ] && [ "$spacing" -gt 83 ]; then echo "ok: the right-half drag widens the pair to $spacing cm"; else
    echo "FAIL: after the right-half drag the spacing field reads '$(clipboard)'"; E2E_FAIL=1; fi
e2e_finish
