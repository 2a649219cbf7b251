#!/usr/bin/env bash
# The real executable in an X window: it opens on the default scene with both recording angles, and
# closing its window ends it with exit code 0.
set -u
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
e2e_start "$exe" || exit 1

e2e_shot
# Default scene: red 75 % edges (52 degrees) and grey full edges (106 degrees), on both sides.
e2e_expect_edge 26 "255,52,49" "red 75 % edge"
e2e_expect_edge 53 "49,52,49" "grey full edge"

"$WMCLOSE" "$E2E_WID"
e2e_expect_exit 0
e2e_finish
