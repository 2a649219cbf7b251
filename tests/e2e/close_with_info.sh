#!/usr/bin/env bash
# Closing the main window while the info window is shown ends the application with exit code 0.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
e2e_start "$1" || exit 1
before=$(e2e_visible_windows)
e2e_click_content 501 534 # the Info button
for _ in $(seq 50); do [ "$(e2e_visible_windows)" -gt "$before" ] && break; sleep 0.1; done
if [ "$(e2e_visible_windows)" -gt "$before" ]; then echo "ok: the info window is shown"; else
    echo "FAIL: the info window did not appear"; E2E_FAIL=1; fi
"$WMCLOSE" "$E2E_WID"
e2e_expect_exit 0
e2e_finish
