#!/usr/bin/env bash
# Runs a test program with a private PulseAudio at RATE Hz as its sound server (tests/pulse.sh); the
# program learns the rate from SAW_TEST_PULSE_RATE.
#
#   with_pulse.sh RATE PROGRAM [ARGUMENT...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pulse.sh
. "$here/pulse.sh"
folder=$(mktemp -d)
rate=$1
shift
if ! pulse_start "$rate" "$folder"; then
    rm -rf "$folder"
    exit 1
fi
SAW_TEST_PULSE_RATE=$rate "$@"
status=$?
pulse_stop
rm -rf "$folder"
exit $status
