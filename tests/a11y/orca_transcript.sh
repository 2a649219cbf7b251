#!/usr/bin/env bash
# What Orca says while a user works the window from the keyboard: starts Orca and the application
# on a private session bus under Xvfb, presses the keys of a short session and prints every line
# Orca spoke, from its debug log. Not part of `make test`: Orca pulls in many packages
# (apt-get install orca). Orca speaks through speech-dispatcher, which gets a private configuration
# here with one output module that makes no sound: a test machine has no audio device, and the
# module Debian sets up would wait for one for ever.
#
#   tests/a11y/orca_transcript.sh build/stereo-aufnahmewinkel [debug-log-copy]
#   LANGUAGE=en tests/a11y/orca_transcript.sh build/stereo-aufnahmewinkel    (the English program)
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
speechd=$XDG_CONFIG_HOME/speech-dispatcher
mkdir -p "$speechd/modules"
cat >"$speechd/speechd.conf" <<EOF
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
LogLevel 3
LogDir "$E2E_TMP"
EOF
# The module "speaks" each text by running a command that does nothing, and reports it spoken.
cat >"$speechd/modules/silent.conf" <<EOF
GenericExecuteSynth "true"
AddVoice "de" "MALE1" "silent"
AddVoice "en" "MALE1" "silent"
DefaultVoice "silent"
EOF

dbus-run-session -- bash "$here/orca_session.sh" "$app" "$E2E_TMP" 2>"$E2E_TMP/session.err"
rc=$?
# Orca starts speech-dispatcher as a server of its own, outside the session: end it and its module.
pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
if [ -s "$pidfile" ]; then
    speechd_pid=$(cat "$pidfile")
    kill "$speechd_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$speechd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$speechd_pid" 2>/dev/null
fi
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
