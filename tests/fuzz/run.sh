#!/usr/bin/env bash
# Runs the field-reading fuzz target for a bounded time from a fixed seed, starting from the kept
# corpus (read only; new finds go to a scratch folder). Fails on any crash or sanitizer report.
set -u
fuzzer=$1
corpus=$2
seconds=${3:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -seed=1 -max_total_time="$seconds" -max_len=512 -print_final_stats=1 -artifact_prefix="$scratch/" \
    "$scratch" "$corpus" 2>&1 | tail -n 15
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "FAIL: the fuzzer found an input that breaks the field reading (exit $status)"
    for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-*; do
        [ -e "$crash" ] && { echo "input $crash:"; od -c "$crash" | head -n 20; }
    done
    exit 1
fi
echo "ok: no failure in $seconds s"
