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

# The wanted angle: the same rows as the whole table filtered by a script. A row without a 75 %
# angle lies in no --angle75 range.
# shellcheck disable=SC2016
filtered() { # awk condition over $1 micab, $2 micalpha, $3 pattern, $4 angle75, $5 angle100
    printf '%s\n' "$whole" | awk -F, "NR == 1 || ($1)"
}
for case in "--angle100 98-102 --pattern 2 --micalpha 90|\$5 >= 98 && \$5 <= 102 && \$3 == 2 && \$2 == 90" \
            "--angle75 60-70|\$4 != \"\" && \$4 >= 60 && \$4 <= 70" \
            "--angle100 180 --pattern 0|\$5 == 180 && \$3 == 0" \
            "--angle75 176-180 --micab 0-40|\$4 != \"\" && \$4 >= 176 && \$1 <= 40" \
            "--angle75 0-180 --micab 0-3|\$4 != \"\" && \$1 <= 3" \
            "--angle75 52 --angle100 106|\$4 == 52 && \$5 == 106" \
            "--angle100 0-40 --micalpha 170-180 --pattern 1-3|\$5 <= 40 && \$2 >= 170 && \$3 >= 1 && \$3 <= 3"; do
    opts=${case%%|*}
    # shellcheck disable=SC2086
    got=$("$tool" $opts)
    check "rows for '$opts' (exit code $?)" "$(filtered "${case#*|}")" "$got"
    check "'$opts' is not empty" "yes" "$([ "$(printf '%s\n' "$got" | wc -l)" -gt 1 ] && echo yes)"
done
check "no full angle of 1 degree: header only" "micab,micalpha,pattern,angle75,angle100" "$("$tool" --angle100 1)"
"$tool" --angle100 1 >/dev/null
check "exit code of an empty answer" "0" "$?"
check "angle100 180 takes the fallback and the last step" "0,63,2,180,180
0,100,2,128,180" "$("$tool" --micab 0 --angle100 180 --micalpha 63-100 --pattern 2 | grep -E '^0,(63|100),2,')"

# The localisation curve: the first rows at or over 75 % and 100 % give the angles of the table.
# shellcheck disable=SC2016
first_over='NR > 1 && s75 == "" && $4 >= 75 { s75 = $1 } NR > 1 && s100 == "" && $4 >= 100 { s100 = $1 }
    NR > 1 && $5 != "" { r = r $1 ":" $5 " " }
    NR > 1 && ($2 + $3 - $4 > 1e-5 * ($4 + 1) || $4 - $2 - $3 > 1e-5 * ($4 + 1)) { bad = bad $1 " " }
    END {
        want = s75 == "" ? "" : s75 == s100 ? s75 ":75 100 " : s75 ":75 " (s100 == "" ? "" : s100 ":100 ")
        print (s75 == "" ? "" : 2 * s75) "," (s100 == "" ? 180 : 2 * s100) "|" want "|" r "|" bad
    }'
for preset in "35 0 0" "65 0 0" "0 110 2" "0 90 4" "17 110 2" "30 90 2" "0 2 4" "0 100 2" "0 63 2" "0 0 3" "300 0 0"; do
    read -r ab alpha pattern <<<"$preset"
    curve=$("$tool" --curve --micab "$ab" --micalpha "$alpha" --pattern "$pattern")
    check "curve of $preset: exit code" "0" "$?"
    check "curve of $preset: header and 91 rows" "source_angle,time_shift,level_shift,shift,reached 92" \
        "$(printf '%s\n' "$curve" | head -n 1) $(printf '%s\n' "$curve" | wc -l)"
    row=$("$tool" --micab "$ab" --micalpha "$alpha" --pattern "$pattern" | tail -n 1 | cut -d, -f4-5)
    IFS='|' read -r angles want reached bad <<<"$(printf '%s\n' "$curve" | awk -F, "$first_over")"
    check "curve of $preset gives the table's angles" "$row" "$angles"
    check "curve of $preset: reached marks the first rows" "$want" "$reached"
    check "curve of $preset: shift is the sum of its parts" "" "$bad"
done
check "75 and 100 on the same row" "89,0,110.03274,110.03274,75 100" \
    "$("$tool" --curve --micab 0 --micalpha 2 --pattern 4 | grep '^89,')"

for bad in "--micab 301" "--micalpha -1" "--pattern 5" "--micab 10-5" "--micab x" "--micab" "--speed 3" "--micab 1-" "--micalpha 1-200" \
    "--angle100 102-98" "--angle100 181" "--angle75 -1" "--angle75 abc" "--angle100 50-x" "--angle100" \
    "--angle75 10-200" "--curve" "--curve --micab 1-2 --micalpha 0 --pattern 0" \
    "--curve --micab 17 --micalpha 110" "--curve --micab 17 --micalpha 110 --pattern 2 --angle100 90" \
    "--chart /tmp/sra_chart.$$.jpg --pattern 2" "--chart /tmp/sra_chart.$$.svg" "--chart /tmp/sra_chart.$$.svg --pattern 1-2" \
    "--chart /tmp/sra_chart.$$.svg --pattern 2 --micab 17" "--chart /tmp/sra_chart.$$.png --pattern 2 --angle100 90" \
    "--chart /tmp/sra_chart.$$.png --curve --micab 17 --micalpha 110" "--chart"; do
    # shellcheck disable=SC2086
    out=$("$tool" $bad 2>/tmp/sra_err.$$)
    rc=$?
    err=$(cat /tmp/sra_err.$$)
    check "exit code for '$bad'" "2" "$rc"
    check "no table for '$bad'" "" "$out"
    check "one error line for '$bad'" "1" "$(printf '%s\n' "$err" | grep -c 'sra-table: ')"
done
check "refused charts are not written" "" "$(ls /tmp/sra_chart.$$.* 2>/dev/null)"
rm -f /tmp/sra_err.$$

# Charts are written without a display, by the file name's extension.
for file in /tmp/sra_chart.$$.svg /tmp/sra_chart.$$.png; do
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tool" --chart "$file" --pattern 2 --micab 17 --micalpha 110 2>&1)
    check "chart $file: exit code" "0" "$?"
    check "chart $file: nothing said" "" "$err"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tool" --chart "${file%.*}.curve.${file##*.}" --curve \
        --micab 17 --micalpha 110 --pattern 2 2>/dev/null
    check "curve chart $file: exit code" "0" "$?"
done
check "SVG by its extension" "SVG" "$(file -b /tmp/sra_chart.$$.svg | grep -o SVG)"
check "PNG by its extension" "PNG" "$(file -b /tmp/sra_chart.$$.png | grep -o PNG)"
check "curve PNG by its extension" "PNG" "$(file -b /tmp/sra_chart.$$.curve.png | grep -o PNG)"
"$tool" --chart /nonexistent/dir/chart.svg --pattern 2 2>/tmp/sra_err.$$
check "unwritable chart: exit code" "1" "$?"
check "unwritable chart: one error line" "sra-table: cannot write '/nonexistent/dir/chart.svg'" "$(cat /tmp/sra_err.$$)"
rm -f /tmp/sra_chart.$$.* /tmp/sra_err.$$
exit $fail
