#!/usr/bin/env bash
# Inside the private session bus of orca_transcript.sh: Orca, then the application, then the keys.
set -u
app=$1 tmp=$2
log=$tmp/orca.log
orca --replace --debug-file "$log" >"$tmp/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 100); do grep -aq "SPEECH OUTPUT" "$log" 2>/dev/null && break; sleep 0.2; done
sleep 2
"$app" >"$tmp/app.log" 2>&1 &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Stereo Aufnahmewinkel$' | head -n 1)
[ -n "$wid" ] || { echo "the window did not appear"; cat "$tmp/app.log"; kill "$orca_pid" "$app_pid"; exit 1; }
sleep 2
xdotool windowfocus --sync "$wid"
sleep 3

step() { # what, keys...
    local what=$1
    shift
    echo "keys: $* ($what)"
    xdotool key --delay 200 "$@"
    sleep 3
}
step "spacing slider one step right (Right)" Right
step "ORTF preset (Ctrl+5)" ctrl+5
step "to the pattern slider (Tab Tab Tab)" Tab Tab Tab
step "pattern slider one step right (Right)" Right
step "to the spacing field (Tab)" Tab
step "type 80 and Return" ctrl+a 8 0 Return
step "to the angle field (Tab)" Tab
step "to the start of the angle field (Home)" Home
step "a word right (Ctrl+Right)" ctrl+Right
step "a word right (Ctrl+Right)" ctrl+Right
step "a word right, to the end (Ctrl+Right)" ctrl+Right
step "once more at the end (Ctrl+Right)" ctrl+Right
step "a word left (Ctrl+Left)" ctrl+Left
step "Info window (Ctrl+I)" ctrl+i
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
# Orca may take its time to shut down; it has written its log by then.
kill "$orca_pid" 2>/dev/null
for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.2; done
kill -9 "$orca_pid" 2>/dev/null
wait "$orca_pid" 2>/dev/null
exit 0
