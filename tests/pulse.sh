# A private PulseAudio for the tests that play sound: one null sink at a given rate as the default
# output, in a runtime folder of the test's own, so that no desktop's sound server is touched and the
# sink's monitor can be recorded. Sourced by tests/with_pulse.sh and tests/e2e/listen_pulse.sh.
#
#   pulse_start RATE FOLDER   (exports XDG_RUNTIME_DIR and PULSE_SERVER; the server's pid in PULSE)
#   pulse_stop

pulse_start() { # rate folder
    export XDG_RUNTIME_DIR="$2/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/pulse"
    local socket="$XDG_RUNTIME_DIR/pulse/native"
    export PULSE_SERVER="unix:$socket"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no -F /dev/null \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        --load="module-null-sink sink_name=probe rate=$1 format=float32le channels=2" >"$2/pulse.log" 2>&1 &
    PULSE=$!
    local _
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    if ! pactl info >/dev/null 2>&1; then
        echo "FAIL: PulseAudio did not start"; cat "$2/pulse.log"
        pulse_stop
        return 1
    fi
    pactl set-default-sink probe
}

pulse_stop() {
    kill "$PULSE" 2>/dev/null
    wait "$PULSE" 2>/dev/null
}
