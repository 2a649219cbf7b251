#!/usr/bin/env bash
# A comparison on the screen, read back from X: ab 65 cm kept as A, ORTF set as B. A's edges lie at
# A's half angles, dashed; B's at B's, solid. Swapping puts them the other way round. Ending the
# comparison gives back the scene of ORTF alone, pixel for pixel.
set -u
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
e2e_start "$exe" || exit 1

canvas_shot() { # file: the scene's pixels alone
    e2e_shot
    convert "$E2E_TMP/shot.ppm" -crop "546x442+$E2E_CANVAS_X+$E2E_CANVAS_Y" +repage "$1"
}

# Samples one side's edge of source step s from 60 to 300 px out of the apex (273, 360) and says
# how many of the samples have the colour within a pixel: "solid" (nearly all), "dashed" (a part,
# broken up along the edge) or "none".
edge_kind() { # file step colour
    python3 - "$@" <<'PY'
import math, sys
path, step, colour = sys.argv[1], int(sys.argv[2]), tuple(int(c) for c in sys.argv[3].split(","))
data = open(path, "rb").read()
fields, at = [], 0
while len(fields) < 4:  # P6, width, height, maximum, each after blanks or comments
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b"#":
        at = data.index(b"\n", at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
width, height = int(fields[1]), int(fields[2])
def near(x, y):
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            i = at + 3 * ((y + dy) * width + x + dx)
            if tuple(data[i:i + 3]) == colour:
                return True
    return False
theta = 1.5708 - step * math.pi / 180
kinds = []
for side in (-1, 1):
    hits = [near(round(273 + side * d * math.cos(theta)), round(360 - d * math.sin(theta)))
            for d in range(60, 301, 2) if 360 - d * math.sin(theta) > 2]
    share = sum(hits) / len(hits)
    runs = sum(1 for a, b in zip(hits, hits[1:]) if a and not b)
    kinds.append("solid" if share > 0.9 else "dashed" if share > 0.3 and runs >= 5 else "none")
print(kinds[0] if kinds[0] == kinds[1] else kinds[0] + "/" + kinds[1])
PY
}

expect_edge() { # file step colour kind what
    local got
    got=$(edge_kind "$1" "$2" "$3")
    if [ "$got" = "$4" ]; then echo "ok: $5 ($got)"; else echo "FAIL: $5: $got, expected $4"; E2E_FAIL=1; fi
}

grey="49,52,49"
red="255,52,49"
# ORTF alone: 94 and 68 degrees (steps 47 and 34); ab 65 cm: 106 and 52 degrees (steps 53 and 26).
xdotool key --window "$E2E_WID" ctrl+5
sleep 0.5
canvas_shot "$E2E_TMP/ortf.ppm"
expect_edge "$E2E_TMP/ortf.ppm" 47 "$grey" solid "ORTF alone: B's full edges"
expect_edge "$E2E_TMP/ortf.ppm" 53 "$grey" none "ORTF alone: nothing at ab 65 cm's full angle"
expect_edge "$E2E_TMP/ortf.ppm" 26 "$red" none "ORTF alone: nothing at ab 65 cm's 75 % angle"

xdotool key --window "$E2E_WID" ctrl+2
sleep 0.3
xdotool key --window "$E2E_WID" ctrl+m
sleep 0.3
xdotool key --window "$E2E_WID" ctrl+5
sleep 0.5
canvas_shot "$E2E_TMP/compared.ppm"
expect_edge "$E2E_TMP/compared.ppm" 47 "$grey" solid "B (ORTF): full edges solid"
expect_edge "$E2E_TMP/compared.ppm" 34 "$red" solid "B (ORTF): 75 % edges solid"
expect_edge "$E2E_TMP/compared.ppm" 53 "$grey" dashed "A (ab 65 cm): full edges dashed at A's half angle"
expect_edge "$E2E_TMP/compared.ppm" 26 "$red" dashed "A (ab 65 cm): 75 % edges dashed at A's half angle"

xdotool key --window "$E2E_WID" ctrl+t
sleep 0.5
canvas_shot "$E2E_TMP/swapped.ppm"
expect_edge "$E2E_TMP/swapped.ppm" 53 "$grey" solid "swapped: B (ab 65 cm) full edges solid"
expect_edge "$E2E_TMP/swapped.ppm" 26 "$red" solid "swapped: B (ab 65 cm) 75 % edges solid"
expect_edge "$E2E_TMP/swapped.ppm" 47 "$grey" dashed "swapped: A (ORTF) full edges dashed"
expect_edge "$E2E_TMP/swapped.ppm" 34 "$red" dashed "swapped: A (ORTF) 75 % edges dashed"

# Back to ORTF as B, then "Vergleich beenden" from the menu by its keys.
xdotool key --window "$E2E_WID" ctrl+t
sleep 0.3
xdotool key --window "$E2E_WID" alt+v
sleep 0.3
xdotool key b
sleep 0.5
canvas_shot "$E2E_TMP/ended.ppm"
if cmp -s "$E2E_TMP/ortf.ppm" "$E2E_TMP/ended.ppm"; then
    echo "ok: the comparison ended, the scene is ORTF's alone, pixel for pixel"
else
    echo "FAIL: the scene after the comparison differs from ORTF's alone"
    compare -metric AE "$E2E_TMP/ortf.ppm" "$E2E_TMP/ended.ppm" null: 2>&1; echo
    E2E_FAIL=1
fi

"$WMCLOSE" "$E2E_WID"
e2e_expect_exit 0
e2e_finish
