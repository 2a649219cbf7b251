# Helpers for the end-to-end tests: a private Xvfb display, the application's window, screenshots.
E2E_FAIL=0
E2E_TMP=$(mktemp -d)

# Xvfb picks a free display itself (-displayfd) and writes its number once it accepts clients, so a
# run can never land on another program's display, whatever namespace that display's socket lives in.
# -noreset: by default the server resets whenever its last client leaves, and a client connecting in
# that moment (the application right after a short-lived helper such as xdotool) is refused.
e2e_xvfb() {
    local fifo="$E2E_TMP/displayfd" display=""
    mkfifo "$fifo"
    Xvfb -displayfd 3 -noreset -screen 0 800x700x24 -br -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    read -r -t 20 display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ] || ! kill -0 "$E2E_XVFB" 2>/dev/null; then
        echo "FAIL: Xvfb did not start"; cat "$E2E_TMP/xvfb.log"
        return 1
    fi
    export DISPLAY=":$display"
}

e2e_start() { # executable
    e2e_xvfb || { e2e_finish_fail; return 1; }
    unset QT_QPA_PLATFORM
    "$1" >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP=$!
    E2E_WID=$(timeout 20 xdotool search --sync --name '^Stereo Aufnahmewinkel$' | head -n 1)
    if [ -z "$E2E_WID" ]; then
        echo "FAIL: the window 'Stereo Aufnahmewinkel' did not appear"; cat "$E2E_TMP/app.log"
        e2e_finish_fail
        return 1
    fi
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null
    # The scene canvas sits 10 px into the content, which begins below the menu bar.
    local geometry
    geometry=$(xwininfo -id "$E2E_WID")
    E2E_WX=$(awk '/Absolute upper-left X/{print $4}' <<<"$geometry")
    E2E_WY=$(awk '/Absolute upper-left Y/{print $4}' <<<"$geometry")
    E2E_WH=$(awk '/Height:/{print $2}' <<<"$geometry")
    E2E_CANVAS_X=$((E2E_WX + 10))
    E2E_CANVAS_Y=$((E2E_WY + E2E_WH - 560 + 10))
    # A busy machine may take a while for the first frame: wait until the scene is on the screen
    # (the root is black, the scene's corner never is) rather than for a fixed time.
    local _
    for _ in $(seq 100); do
        e2e_shot
        [ "$(e2e_pixel 5 5)" != "0,0,0" ] && break
        sleep 0.2
    done
    sleep 0.3
    return 0
}

e2e_shot() {
    import -window root -depth 8 "$E2E_TMP/shot.ppm"
}

# The colour at canvas coordinates as "r,g,b".
e2e_pixel() { # x y
    convert "$E2E_TMP/shot.ppm" -crop "1x1+$((E2E_CANVAS_X + $1))+$((E2E_CANVAS_Y + $2))" -depth 8 txt:- |
        sed -n '2p' | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# Some pixel within one of (x, y) has the colour.
e2e_colour_near() { # x y colour
    local dx dy
    for dy in -1 0 1; do for dx in -1 0 1; do
        [ "$(e2e_pixel $(($1 + dx)) $(($2 + dy)))" = "$3" ] && return 0
    done; done
    return 1
}

# Both edges of the recording angle of source step s, sampled 140 px from the apex (273, 360).
e2e_expect_edge() { # step colour what
    local xy
    for side in -1 1; do
        xy=$(awk -v s="$1" -v side="$side" 'BEGIN { h = s * 3.14159 / 180; th = 1.5708 - h;
            printf "%d %d", 273 + side * 140 * cos(th) + (side > 0 ? 0.5 : -0.5), 360 - 140 * sin(th) + 0.5 }')
        # shellcheck disable=SC2086
        if e2e_colour_near $xy "$2"; then echo "ok: $3 at $xy"; else echo "FAIL: $3 not at $xy"; E2E_FAIL=1; fi
    done
}

e2e_expect_exit() { # code
    local rc
    for _ in $(seq 100); do kill -0 "$E2E_APP" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$E2E_APP" 2>/dev/null; then
        echo "FAIL: the application is still running"; kill "$E2E_APP"; E2E_FAIL=1; return
    fi
    wait "$E2E_APP"; rc=$?
    if [ "$rc" = "$1" ]; then echo "ok: exit code $rc"; else echo "FAIL: exit code $rc, expected $1"; E2E_FAIL=1; fi
}

e2e_finish_fail() { E2E_FAIL=1; e2e_finish; }

e2e_finish() {
    kill "$E2E_APP" 2>/dev/null
    kill "$E2E_XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$E2E_TMP"
    exit $E2E_FAIL
}

# Clicks at content coordinates of the main window (the content begins below the menu bar).
e2e_click_content() { # x y
    xdotool mousemove --sync $((E2E_WX + $1)) $((E2E_CANVAS_Y - 10 + $2)) click 1
}

# Visible top-level windows of the application.
e2e_visible_windows() {
    xdotool search --onlyvisible --pid "$E2E_APP" 2>/dev/null | wc -l
}
