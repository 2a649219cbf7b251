#!/usr/bin/env bash
# Without a display that can be reached the application ends at once with exit code 1 and one line
# that says why, naming the display it tried: no display at all, a stale X display left behind by an
# ssh session, a Wayland display without Wayland support, and these together.
set -u
app=$1
fail=0

expect_refusal() { # what, expected text, environment...
    local what=$1 expected=$2 err rc
    shift 2
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" timeout 20 "$app" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 1 ] && echo "ok: $what: exit code 1" || { echo "FAIL: $what: exit code $rc"; fail=1; }
    if [ "$(printf '%s\n' "$err" | wc -l)" = 1 ]; then
        echo "ok: $what: one line"
    else
        echo "FAIL: $what: output '$err'"; fail=1
    fi
    if printf '%s\n' "$err" | grep -qF -- "$expected" && printf '%s\n' "$err" | grep -q 'no display'; then
        echo "ok: $what: says there is no display and names '$expected'"
    else
        echo "FAIL: $what: '$err' does not name '$expected'"; fail=1
    fi
}

expect_refusal "no display variable" "DISPLAY and WAYLAND_DISPLAY are unset"
expect_refusal "stale X display" '":99999"' DISPLAY=:99999
expect_refusal "X display chosen by name" '":99998"' DISPLAY=:99998 QT_QPA_PLATFORM=xcb
expect_refusal "Wayland display without Wayland support" '"wayland-stale"' WAYLAND_DISPLAY=wayland-stale
expect_refusal "Wayland session without Wayland support" '"wayland-stale"' WAYLAND_DISPLAY=wayland-stale \
    XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR=/tmp
for named in '":99999"' '"wayland-stale"'; do
    expect_refusal "stale X and Wayland displays" "$named" DISPLAY=:99999 WAYLAND_DISPLAY=wayland-stale \
        XDG_SESSION_TYPE=wayland
done

# A reachable X display beside a stale Wayland setting: the window opens on X, without Qt first
# trying the Wayland display.
source "$(dirname "$0")/lib.sh"
if e2e_xvfb; then
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-stale XDG_SESSION_TYPE=wayland "$app" >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP=$!
    if timeout 20 xdotool search --sync --name '^Stereo Aufnahmewinkel$' >/dev/null; then
        echo "ok: reachable X display with a stale Wayland display: the window opens"
    else
        echo "FAIL: the window did not open beside a stale Wayland display"; cat "$E2E_TMP/app.log"; fail=1
    fi
    if grep -qi wayland "$E2E_TMP/app.log"; then
        echo "FAIL: Qt tried the Wayland display:"; cat "$E2E_TMP/app.log"; fail=1
    fi
else
    fail=1
fi
E2E_FAIL=$fail
e2e_finish
