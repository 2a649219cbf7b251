#!/usr/bin/env bash
# What Orca says while a user works the window from the keyboard: starts Orca and the application
# on a private session bus under Xvfb, presses the keys of a short session and prints every line
# Orca spoke, from its debug log. Not part of `make test`: Orca pulls in many packages
# (apt-get install --no-install-recommends orca).
#
#   tests/a11y/orca_transcript.sh build/stereo-aufnahmewinkel [debug-log-copy]
set -u
here=$(cd "$(dirname "$0")" && pwd)
app=$(realpath "$1")
command -v orca >/dev/null || { echo "orca is not installed"; exit 2; }
# shellcheck source=../e2e/lib.sh
. "$here/../e2e/lib.sh"
e2e_xvfb || exit 1
mkdir -p "$E2E_TMP/home" "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
export HOME=$E2E_TMP/home XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CONFIG_HOME=$E2E_TMP/home/.config \
       XDG_DATA_HOME=$E2E_TMP/home/.local/share LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM

dbus-run-session -- bash "$here/orca_session.sh" "$app" "$E2E_TMP" 2>"$E2E_TMP/session.err"
rc=$?
[ -n "${2:-}" ] && cp "$E2E_TMP/orca.log" "$2"
echo "--- Orca said:"
grep -a "SPEECH OUTPUT" "$E2E_TMP/orca.log" | sed -E "s/^.*SPEECH OUTPUT: //; s/\[?\{'established.*$//; s/ +$//"
# Name and description changes reach Orca 43 from Qt 6.4 as the object itself, not as text.
echo "--- Orca could not speak:"
grep -a "bad content sent to speak" "$E2E_TMP/orca.log" | sed -E 's/^.*speak\(\): //'
kill "$E2E_XVFB" 2>/dev/null
wait 2>/dev/null
rm -rf "$E2E_TMP"
exit $rc
