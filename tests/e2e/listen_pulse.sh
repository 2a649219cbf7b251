#!/usr/bin/env bash
# The listening row through a real sound server: PulseAudio with a null sink in a private runtime
# folder, the application's "Über Lautsprecher anhören" chosen from the keyboard (Alt+H, L), the sink's
# monitor recorded with parec, and the render found in the recording, with the first source's delay
# between the channels as rendered; a change of the pair while it plays (Ctrl+5) starts the row again
# with the new pair. Then the application without any sound server: its message, no
# hang, and the window still answers.
#
#   listen_pulse.sh APPLICATION BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
check=$2/tests/listen_check

export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR/pulse"
socket="$XDG_RUNTIME_DIR/pulse/native"
export PULSE_SERVER="unix:$socket"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no -F /dev/null \
    --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
    --load="module-null-sink sink_name=probe rate=44100 format=float32le channels=2" >"$E2E_TMP/pulse.log" 2>&1 &
PULSE=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info >/dev/null 2>&1; then
    echo "FAIL: PulseAudio did not start"; cat "$E2E_TMP/pulse.log"; kill "$PULSE" 2>/dev/null; e2e_finish_fail
fi
pactl set-default-sink probe
parec -d probe.monitor --format=float32le --channels=2 --rate=44100 --file-format=wav "$E2E_TMP/recorded.wav" &
PAREC=$!
cleanup() { kill "$PAREC" "$PULSE" 2>/dev/null; wait "$PAREC" "$PULSE" 2>/dev/null; }
# The recorder is running once its file grows past the header.
for _ in $(seq 100); do [ "$(stat -c %s "$E2E_TMP/recorded.wav" 2>/dev/null || echo 0)" -gt 4096 ] && break; sleep 0.1; done

e2e_start "$1" || { cleanup; exit 1; }
xdotool key --window "$E2E_WID" alt+h
sleep 0.5
xdotool key l
# The row plays about 8.5 s; the application's stream is there while it plays. Two seconds into it
# the pair changes (Ctrl+5, ORTF): the row starts again with the new pair, in a stream of its own.
# The recording ends once that second stream has played out.
started=0
first=""
changed=0
restarted=0
for _ in $(seq 400); do
    streams=$(pactl list short sink-inputs | cut -f1)
    if [ -n "$streams" ] && [ -z "$first" ]; then
        first=$(head -n 1 <<<"$streams")
        started=$(date +%s%N)
    fi
    if [ "$changed" = 0 ] && [ "$started" != 0 ] && [ $(( $(date +%s%N) - started )) -gt 2000000000 ]; then
        xdotool key --window "$E2E_WID" ctrl+5
        changed=1
    fi
    if [ "$changed" = 1 ] && [ -n "$streams" ] && ! grep -qx "$first" <<<"$streams"; then
        restarted=1
    fi
    if [ "$restarted" = 1 ] && [ -z "$streams" ]; then
        break
    fi
    sleep 0.1
done
if [ "$started" != 0 ]; then echo "ok: the application played into the sound server"; else echo "FAIL: no stream reached the sound server"; E2E_FAIL=1; fi
if [ "$restarted" = 1 ]; then echo "ok: a change of the pair started a new stream"; else echo "FAIL: no new stream after the pair changed"; E2E_FAIL=1; fi
# What the server still holds reaches the monitor within its latency.
sleep 1.5
kill -INT "$PAREC"; wait "$PAREC" 2>/dev/null
if "$check" "$E2E_TMP/recorded.wav" 65 0 2 17 110 2; then
    echo "ok: the recording holds the first pair's row with the model's delay, cut when the pair changed, then the new pair's row"
else
    E2E_FAIL=1
fi
xdotool key --window "$E2E_WID" ctrl+q 2>/dev/null
e2e_expect_exit 0
kill "$PULSE" 2>/dev/null; wait "$PULSE" 2>/dev/null
kill "$E2E_XVFB" 2>/dev/null; wait "$E2E_XVFB" 2>/dev/null

# No sound server at all.
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/none"
e2e_start "$1" || exit 1
visible=$(e2e_visible_windows)
xdotool key --window "$E2E_WID" alt+h
sleep 0.5
xdotool key l
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -gt "$visible" ] && break; sleep 0.1; done
box=$(xdotool search --onlyvisible --name '^Hörprobe$' | head -n 1)
if [ -n "$box" ]; then echo "ok: without a sound server the application says so"; else echo "FAIL: no message without a sound server"; E2E_FAIL=1; fi
# The window still answers: Ctrl+5 (ORTF) draws the new pair, Ctrl+Q ends the application.
xdotool windowfocus --sync "$E2E_WID" 2>/dev/null
sleep 0.2
e2e_shot; before=$(md5sum <"$E2E_TMP/shot.ppm")
xdotool key ctrl+5
sleep 0.5
e2e_shot; after=$(md5sum <"$E2E_TMP/shot.ppm")
if [ "$before" != "$after" ]; then echo "ok: the window still answers (Ctrl+5 redraws)"; else echo "FAIL: the window did not answer Ctrl+5"; E2E_FAIL=1; fi
xdotool key --window "$E2E_WID" ctrl+q 2>/dev/null
e2e_expect_exit 0
e2e_finish
