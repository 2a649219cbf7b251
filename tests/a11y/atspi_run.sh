#!/usr/bin/env bash
# A screen reader's view of the application: runs one of the pyatspi scripts beside this file
# (atspi_angles.py, atspi_fields.py) with the application on a private session bus under Xvfb.
#
#   tests/a11y/atspi_run.sh <script.py> <stereo-aufnahmewinkel> [<sra-table>]
set -u
here=$(cd "$(dirname "$0")" && pwd)
script=$1
shift
# shellcheck source=../e2e/lib.sh
. "$here/../e2e/lib.sh"
E2E_APP=""
e2e_xvfb || e2e_finish_fail
unset QT_QPA_PLATFORM
mkdir -p "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
# The bus, the accessibility bus and its registry live and end with this test.
XDG_RUNTIME_DIR=$E2E_TMP/runtime dbus-run-session -- /usr/bin/python3 -u "$here/$script" "$@" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
                 -e 'SpiRegistry daemon is running' >&2)
E2E_FAIL=$?
e2e_finish
