#!/usr/bin/env bash
# sra-table: rows, ordering, restricted ranges and refusals of bad options.
set -u
tool=$1
fail=0
check() { # description, expected, actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', got '$3'"; fail=1; else echo "ok: $1"; fi
}

check "ORTF row" "micab,micalpha,pattern,angle75,angle100
17,110,2,68,94" "$("$tool" --micab 17 --micalpha 110 --pattern 2)"
check "never reaching 75 leaves angle75 empty" "0,0,3,,180" "$("$tool" --micab 0 --micalpha 0 --pattern 3 | tail -n 1)"
check "ab 35 cm falls back to 180" "35,0,0,106,180" "$("$tool" --micab 35 --micalpha 0 --pattern 0 | tail -n 1)"
check "ranges in order" "17,100,2
17,100,3
17,101,2
17,101,3" "$("$tool" --micab 17 --micalpha 100-101 --pattern 2-3 | tail -n +2 | cut -d, -f1-3)"

whole=$("$tool")
check "exit code of the whole grid" "0" "$?"
check "rows of the whole grid" "272406" "$(printf '%s\n' "$whole" | wc -l)"
check "first row" "0,0,0,,180" "$(printf '%s\n' "$whole" | sed -n 2p)"
check "last row" "300,180,4" "$(printf '%s\n' "$whole" | tail -n 1 | cut -d, -f1-3)"
check "defaults in the whole grid" "65,0,2,52,106" "$(printf '%s\n' "$whole" | grep '^65,0,2,')"

for bad in "--micab 301" "--micalpha -1" "--pattern 5" "--micab 10-5" "--micab x" "--micab" "--speed 3" "--micab 1-" "--micalpha 1-200"; do
    # shellcheck disable=SC2086
    out=$("$tool" $bad 2>/tmp/sra_err.$$)
    rc=$?
    err=$(cat /tmp/sra_err.$$)
    check "exit code for '$bad'" "2" "$rc"
    check "no table for '$bad'" "" "$out"
    check "one error line for '$bad'" "1" "$(printf '%s\n' "$err" | grep -c 'sra-table: ')"
done
rm -f /tmp/sra_err.$$
exit $fail
