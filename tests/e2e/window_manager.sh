#!/usr/bin/env bash
# What the real executable tells the window manager: the main window's class matches the desktop
# entry, both windows carry the icon, and the info window has an empty title and belongs to the main
# window.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
desktop="$here/../../packaging/de.tondora.StereoAufnahmewinkel.desktop"

expect() { # what actual expected
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got '$2', expected '$3'"; E2E_FAIL=1; fi
}

# The first picture of _NET_WM_ICON: xprop reads its width and height from the first two cardinals.
has_icon() { # window
    xprop -id "$1" -len 8 _NET_WM_ICON | grep -qE 'Icon \([0-9]+ x [0-9]+\)'
}

e2e_start "$1" || exit 1
expect "main window title" "$(xprop -id "$E2E_WID" _NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = "Stereo Aufnahmewinkel"'
class=$(xprop -id "$E2E_WID" WM_CLASS | sed -nE 's/^WM_CLASS\(STRING\) = "[^"]*", "(.*)"$/\1/p')
expect "WM_CLASS class part is the desktop entry's StartupWMClass" "$class" \
    "$(sed -n 's/^StartupWMClass=//p' "$desktop")"
if has_icon "$E2E_WID"; then echo "ok: the main window has _NET_WM_ICON"; else
    echo "FAIL: the main window has no _NET_WM_ICON"; E2E_FAIL=1; fi

visible=$(e2e_visible_windows)
xdotool key --window "$E2E_WID" ctrl+i
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -gt "$visible" ] && break; sleep 0.1; done
info=$(xdotool search --onlyvisible --pid "$E2E_APP" | grep -v "^$E2E_WID$" | head -n 1)
if [ -z "$info" ]; then echo "FAIL: no info window"; e2e_finish_fail; fi
expect "info window title" "$(xprop -id "$info" _NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = '
expect "info window belongs to the main window" "$(xprop -id "$info" WM_TRANSIENT_FOR)" \
    "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$E2E_WID")"
if has_icon "$info"; then echo "ok: the info window has _NET_WM_ICON"; else
    echo "FAIL: the info window has no _NET_WM_ICON"; E2E_FAIL=1; fi
# Shown again after OK: still the same settings.
xdotool key --window "$info" Return
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -eq "$visible" ] && break; sleep 0.1; done
xdotool key --window "$E2E_WID" ctrl+i
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -gt "$visible" ] && break; sleep 0.1; done
expect "info window title when shown again" "$(xprop -id "$info" _NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = '
e2e_finish
