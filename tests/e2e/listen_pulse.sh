#!/usr/bin/env bash
# The listening row through a real sound server, once at 44.1 kHz and once at 48 kHz: PulseAudio with
# a null sink at that rate in a private runtime folder, the application's "Über Lautsprecher anhören"
# chosen from the keyboard (Alt+H, L), the sink's monitor recorded with parec at the same rate, and the
# render at that rate found in the recording, with the first source's delay between the channels as
# rendered. The application's stream runs at the server's rate. A change of the pair while it plays
# (Ctrl+5) starts the row again with the new pair, and that row is heard to its end: all 13 bursts,
# each whole, the last one too. Then the application without any sound server: its message, no hang,
# and the window still answers.
#
#   listen_pulse.sh APPLICATION BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
check=$2/tests/listen_check

# shellcheck source=../pulse.sh
. "$here/../pulse.sh"

listen_at() { # rate application
    local rate=$1 recording="$E2E_TMP/recorded-$1.wav"
    pulse_start "$rate" "$E2E_TMP" || e2e_finish_fail
    # The recorder asks for a short latency, as a sound card's sink runs. Left to its default it wants
    # two seconds of the monitor; the null sink then works far ahead, a new stream gets no request for
    # more after its first quarter of a second for a second or more, and the sink's rewinds over that
    # gap do not always reach: now and then the recording lost the end of the first burst.
    parec -d probe.monitor --latency-msec=20 --format=float32le --channels=2 --rate="$rate" --file-format=wav "$recording" &
    PAREC=$!
    # The recorder is running once its file grows past the header.
    for _ in $(seq 100); do [ "$(stat -c %s "$recording" 2>/dev/null || echo 0)" -gt 4096 ] && break; sleep 0.1; done

    e2e_start "$2" || { kill "$PAREC" 2>/dev/null; wait "$PAREC" 2>/dev/null; pulse_stop; exit 1; }
    xdotool key --window "$E2E_WID" alt+h
    sleep 0.5
    xdotool key l
    # The row plays about 8.5 s; the application's stream is there while it plays. Two seconds into
    # it the pair changes (Ctrl+5, ORTF): the row starts again with the new pair, in a stream of its
    # own. The recording ends once that second stream has played out and gone.
    local started=0 first="" changed=0 restarted=0 format="" streams
    for _ in $(seq 400); do
        streams=$(pactl list short sink-inputs | cut -f1)
        if [ -n "$streams" ] && [ -z "$first" ]; then
            first=$(head -n 1 <<<"$streams")
            started=$(date +%s%N)
            # The short listing's fifth column is the stream's sample format: "float32le 2ch 48000Hz".
            format=$(pactl list short sink-inputs | head -n 1 | cut -f5)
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
    if [ "$started" != 0 ]; then echo "ok: $rate Hz: the application played into the sound server"; else echo "FAIL: $rate Hz: no stream reached the sound server"; E2E_FAIL=1; fi
    if [ "$format" = "float32le 2ch ${rate}Hz" ]; then echo "ok: $rate Hz: the application's stream runs at the server's rate ($format)"; else echo "FAIL: $rate Hz: the application's stream is '$format'"; E2E_FAIL=1; fi
    if [ "$restarted" = 1 ]; then echo "ok: $rate Hz: a change of the pair started a new stream"; else echo "FAIL: $rate Hz: no new stream after the pair changed"; E2E_FAIL=1; fi
    # What the server still held when the application ended its stream went with the stream; what the
    # sink had played reaches the recorder within the monitor's latency.
    sleep 1.5
    kill -INT "$PAREC"; wait "$PAREC" 2>/dev/null
    if "$check" "$recording" 65 0 2 17 110 2; then
        echo "ok: $rate Hz: the recording holds the first pair's row with the model's delay, cut when the pair changed, then the new pair's whole row"
    else
        E2E_FAIL=1
    fi
    xdotool key --window "$E2E_WID" ctrl+q 2>/dev/null
    e2e_expect_exit 0
    pulse_stop
    kill "$E2E_XVFB" 2>/dev/null; wait "$E2E_XVFB" 2>/dev/null
}

listen_at 44100 "$1"
listen_at 48000 "$1"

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
