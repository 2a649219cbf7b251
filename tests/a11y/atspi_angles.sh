#!/usr/bin/env bash
# The recording angles as a screen reader receives them: the application with Qt's AT-SPI bridge on
# a private session bus under Xvfb, read and driven through pyatspi (atspi_angles.py).
#
#   tests/a11y/atspi_angles.sh <stereo-aufnahmewinkel> <sra-table>
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/lib.sh
. "$here/../e2e/lib.sh"
E2E_APP=""
e2e_xvfb || e2e_finish_fail
unset QT_QPA_PLATFORM
mkdir -p "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
# The bus, the accessibility bus and its registry live and end with this test.
XDG_RUNTIME_DIR=$E2E_TMP/runtime dbus-run-session -- /usr/bin/python3 -u "$here/atspi_angles.py" "$1" "$2" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
                 -e 'SpiRegistry daemon is running' >&2)
E2E_FAIL=$?
e2e_finish
