#!/usr/bin/env bash
# sra-table: rows, ordering, restricted ranges, the planning answers, refusals of bad options, the
# command-line forms, and failures to write the output or a chart.
set -u
tool=$(realpath "$1")
version=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
    check "curve of $preset: header and 91 rows" \
        "source_angle,time_shift,level_shift,shift,reached,time_difference_ms,level_difference,phantom_deg,level_difference_db 92" \
        "$(printf '%s\n' "$curve" | head -n 1) $(printf '%s\n' "$curve" | wc -l)"
    row=$("$tool" --micab "$ab" --micalpha "$alpha" --pattern "$pattern" | tail -n 1 | cut -d, -f4-5)
    IFS='|' read -r angles want reached bad <<<"$(printf '%s\n' "$curve" | awk -F, "$first_over")"
    check "curve of $preset gives the table's angles" "$row" "$angles"
    check "curve of $preset: reached marks the first rows" "$want" "$reached"
    check "curve of $preset: shift is the sum of its parts" "" "$bad"
    # The real units, computed here from the model's formulas: the time difference of a plane wave
    # (343 m/s), the level difference of the two patterns turned a quarter of the axis angle each way,
    # the same ratio in decibels (20 log10, as a meter reads the audio example), and the shift times 30
    # degrees, at most 30.
    # shellcheck disable=SC2016
    units=$(printf '%s\n' "$curve" | awk -F, -v ab="$ab" -v alpha="$alpha" -v a="$(echo 1.0 0.667 0.5 0.334 0.0 | cut -d' ' -f$((pattern + 1)))" '
        function off(got, want) { return got == "inf" ? want < 1e30 : (got - want > 1e-5 * (want + 1e-3) || want - got > 1e-5 * (want + 1e-3)) }
        NR > 1 {
            pi = 3.14159; t = $1 * pi / 180; h = alpha / 360 * pi / 2; b = 1 - a
            dt = ab / 100 * sin(t) / 343 * 1000
            r = (a + b * cos(h + t)) / (a + b * cos(h - t)); if (r < 0) r = -r
            dl = r == 0 ? 1e300 : 20 * log(r); if (dl < 0) dl = -dl
            db = r == 0 ? 1e300 : 20 * log(r) / log(10); if (db < 0) db = -db
            ph = $4 * 0.3; if (ph > 30) ph = 30
            if (off($6, dt) || off($7, dl) || off($8, ph) || off($9, db)) bad = bad $1 " "
        }
        END { print bad }')
    check "curve of $preset: time and level difference (model and dB), phantom position" "" "$units"
done
check "75 and 100 on the same row" "89,0,110.03274,110.03274,75 100" \
    "$("$tool" --curve --micab 0 --micalpha 2 --pattern 4 | grep '^89,' | cut -d, -f1-5)"
# XY 90 degrees of cardioids, a source at 90 degrees: 16.13 in the model's unit is the 7.00 dB a meter
# reads between the two channels.
check "XY 90 at 90 degrees: the level difference in the model's unit and in dB" "16.13 7.00" \
    "$("$tool" --curve --micab 0 --micalpha 90 --pattern 2 | awk -F, '$1 == 90 { printf "%.2f %.2f", $7, $9 }')"

# The nearest configurations, from the whole grid: for each pattern and each axis angle 0..180 in
# steps of 10, the smallest spacing whose full angle is nearest to the wanted one; neighbouring axis
# angles with the same answer share one row, their axis angles as a range ("0-180" for omnis); the
# six presets named where a row holds one of them.
# shellcheck disable=SC2016
nearest_of() { # wanted angle, first and last pattern
    printf '%s\n' "$whole" | awk -F, -v want="$1" -v p0="$2" -v p1="$3" '
        BEGIN {
            name["35,0,0"] = "ab 35 cm"; name["65,0,0"] = "ab 65 cm"; name["0,110,2"] = "XY 110°"
            name["0,90,4"] = "Blumlein"; name["17,110,2"] = "ORTF"; name["30,90,2"] = "NOS"
        }
        NR > 1 && $2 % 10 == 0 && $3 >= p0 && $3 <= p1 {
            k = $3 * 1000 + $2; d = $5 - want; if (d < 0) d = -d
            if (!(k in best) || d < best[k]) { best[k] = d; row[k] = $0 }
        }
        END {
            print "micab,micalpha,pattern,angle75,angle100,preset"
            for (p = p0; p <= p1; ++p) {
                run = ""
                for (w = 0; w <= 180; w += 10) {
                    split(row[p * 1000 + w], c, ",")
                    answer = c[1] "," c[4] "," c[5]
                    if (answer != run) {
                        if (run != "") print out
                        run = answer; first = w; named = ""
                    }
                    if (name[c[1] "," c[2] "," c[3]] != "") named = name[c[1] "," c[2] "," c[3]]
                    out = c[1] "," (w == first ? w : first "-" w) "," p "," c[4] "," c[5] "," named
                }
                print out
            }
        }'
}
for case in "100|0 4" "94|2 2" "61|0 4" "0|0 4" "180|0 4" "106|0 0" "40|3 4"; do
    wanted=${case%%|*}
    read -r p0 p1 <<<"${case#*|}"
    got=$("$tool" --nearest "$wanted" --pattern "$p0-$p1" 2>"$work/err")
    check "--nearest $wanted --pattern $p0-$p1: exit code" "0" "$?"
    check "--nearest $wanted --pattern $p0-$p1: rows from the whole grid" "$(nearest_of "$wanted" "$p0" "$p1")" "$got"
    check "--nearest $wanted: nothing on standard error" "" "$(cat "$work/err")"
done
check "--nearest without --pattern: every pattern" "$(nearest_of 100 0 4)" "$("$tool" --nearest 100)"
check "--nearest 100: omnis in one row, 19 for each other pattern" "77 1" \
    "$("$tool" --nearest 100 | tail -n +2 | wc -l) $("$tool" --nearest 100 --pattern 0 | tail -n +2 | wc -l)"
check "--nearest 106 --pattern 0: one row for every axis angle, the preset it holds named" \
    "65,0-180,0,52,106,ab 65 cm" "$("$tool" --nearest 106 --pattern 0 | tail -n +2)"
check "--nearest 180: a collapsed run of some axis angles as a range" "0,0-130,1,,180," \
    "$("$tool" --nearest 180 --pattern 1 | sed -n 2p)"
check "--nearest names the presets it lands on" "0,110,2,118,170,XY 110°
0,90,4,66,92,Blumlein" "$("$tool" --nearest 180 | grep -E '^0,(110,2|90,4),')"
# A preset's name is a word and follows the language, as the charts do; the columns stay.
for case in "LANG=C.UTF-8|ab 65 cm" "LANG=de_DE.UTF-8|ab 65 cm" "LANG=en_GB.UTF-8|AB 65 cm" "LANGUAGE=en:de|AB 65 cm"; do
    check "--nearest names the presets in the language of ${case%%|*}" "micab,micalpha,pattern,angle75,angle100,preset
65,0-180,0,52,106,${case#*|}" "$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "${case%%|*}" "$tool" --nearest 106 --pattern 0 | grep -E '^(micab|65,0-180,0,)')"
done

# The stage: the angle it needs is 2 atan(W / 2D), computed here, in the model's 2-degree steps; the
# answer is the nearest configurations to it.
for case in "16 8" "16 8 2" "10 20" "7.5 3.25 2-3" "1 1000" "1000 0.001" "0.4 1"; do
    read -r w d p <<<"$case"
    angle=$(awk -v w="$w" -v d="$d" 'BEGIN { a = 2 * atan2(w, 2 * d) * 180 / 3.141592653589793; print 2 * int(a / 2 + 0.5) }')
    opts="--width $w --distance $d${p:+ --pattern $p}"
    # shellcheck disable=SC2086
    got=$("$tool" $opts 2>"$work/err")
    check "$opts: exit code" "0" "$?"
    check "$opts: the angle on standard error" \
        "sra-table: an ensemble $w m wide at $d m needs a recording angle of $angle°" "$(cat "$work/err")"
    # shellcheck disable=SC2086
    check "$opts: the nearest configurations to $angle°" "$("$tool" --nearest "$angle" ${p:+--pattern $p})" "$got"
done

# The examples of the manual page, run as printed: each command and the lines under it.
manual=$(dirname "$0")/../packaging/man/sra-table.1
mkdir "$work/examples"
awk -v dir="$work/examples" '/^\.EX/ { on = 1; next } /^\.EE/ { on = 0; next }
    on { gsub(/\\-/, "-"); gsub(/\\\(aq/, "\047"); gsub(/\\\(de/, "°"); gsub(/\\e/, "\\") }
    on && /^\$ / { file = sprintf("%s/%03d", dir, ++n) }
    on && file != "" { print > file }' "$manual"
examples=0
for example in "$work"/examples/*; do
    command=$(sed -n '1s/^\$ //p' "$example")
    got=$(cd "$work" && PATH="$(dirname "$tool"):$PATH" bash -c "$command" 2>&1)
    check "manual example '$command'" "$(sed 1d "$example")" "$got"
    examples=$((examples + 1))
done
check "the manual's examples were found" "yes" "$([ "$examples" -ge 8 ] && echo yes)"

# The command line: --option=value as --option value, extensions in any case, help and version.
check "--option=value" "$("$tool" --micab 17 --micalpha 100-120 --pattern 2)" \
    "$("$tool" --micab=17 --micalpha=100-120 --pattern=2)"
check "--nearest=A" "$("$tool" --nearest 90 --pattern 2)" "$("$tool" --nearest=90 --pattern=2)"
check "--width=W --distance=D" "$("$tool" --width 16 --distance 8 2>&1)" "$("$tool" --width=16 --distance=8 2>&1)"
check "a comma as the decimal point, as the window takes it" "$("$tool" --width 7.5 --distance 3.25 --pattern 2 2>&1)" \
    "$("$tool" --width 7,5 --distance=3,25 --pattern 2 2>&1)"
huge=$(printf '9%.0s' {1..400})
check "a length beyond every double" "sra-table: --width: '$huge' is out of range (see sra-table --help)" \
    "$("$tool" --width "$huge" --distance 8 2>&1 >/dev/null)"
"$tool" --chart="$work/upper.SVG" --pattern=2 && "$tool" --chart "$work/mixed.Png" --curve --micab 17 --micalpha 110 --pattern 2
check "extensions in any case: exit code" "0" "$?"
check "upper-case .SVG is SVG" "SVG" "$(file -b "$work/upper.SVG" | grep -o SVG)"
check "mixed-case .Png is PNG" "PNG" "$(file -b "$work/mixed.Png" | grep -o PNG)"
# Two pairs compared: the table's rows and the curve's columns are those of each pair alone, B first.
for case in "17 110 2|40 0 0" "0 90 4|300 180 1" "0 0 3|17 110 2"; do
    read -r bab balpha bpattern <<<"${case%%|*}"
    read -r aab aalpha apattern <<<"${case#*|}"
    triple="$aab,$aalpha,$apattern"
    single_b=$("$tool" --micab "$bab" --micalpha "$balpha" --pattern "$bpattern")
    single_a=$("$tool" --micab "$aab" --micalpha "$aalpha" --pattern "$apattern")
    check "compared rows, B $bab/$balpha/$bpattern and A $triple" \
        "$single_b
$(printf '%s\n' "$single_a" | tail -n 1)" "$("$tool" --micab "$bab" --micalpha "$balpha" --pattern "$bpattern" --compare "$triple")"
    curve_b=$("$tool" --curve --micab "$bab" --micalpha "$balpha" --pattern "$bpattern")
    curve_a=$("$tool" --curve --micab "$aab" --micalpha "$aalpha" --pattern "$apattern")
    # source_angle once, then each column of B suffixed _b and each of A suffixed _a.
    header_b=$(printf '%s\n' "$curve_b" | head -n 1 | cut -d, -f2- | sed 's/,/_b,/g; s/$/_b/')
    header_a=$(printf '%s\n' "$curve_a" | head -n 1 | cut -d, -f2- | sed 's/,/_a,/g; s/$/_a/')
    check "both curves' source angles, B $bab/$balpha/$bpattern and A $triple" \
        "$(printf '%s\n' "$curve_b" | cut -d, -f1)" "$(printf '%s\n' "$curve_a" | cut -d, -f1)"
    check "compared curves, B $bab/$balpha/$bpattern and A $triple" \
        "source_angle,$header_b,$header_a
$(paste -d, <(printf '%s\n' "$curve_b" | tail -n +2) <(printf '%s\n' "$curve_a" | tail -n +2 | cut -d, -f2-))" \
        "$("$tool" --curve --micab "$bab" --micalpha "$balpha" --pattern "$bpattern" --compare "$triple")"
done
# A refused comparison writes nothing: no table, no chart, no sound file.
for case in "--compare 40,0|--compare: '40,0' is not MICAB,MICALPHA,PATTERN, three whole numbers such as 40,0,0" \
    "--compare 40,0,5|--compare: '40,0,5' lies outside the ranges: spacing 0-300, axis angle 0-180, pattern 0-4" \
    "--compare 40,0,0 --micab 10-20|--compare sets pair A beside one pair B: give --micab N --micalpha N --pattern N" \
    "--compare 40,0,0 --nearest 90|--compare sets pair A beside one given pair B; --nearest and --width/--distance choose pairs themselves and do not go with it" \
    "--compare 40,0,0 --width 16 --distance 8|--compare sets pair A beside one given pair B; --nearest and --width/--distance choose pairs themselves and do not go with it" \
    "--compare 40,0,0 --chart $work/compared.svg|--compare draws the two pairs' curves: --chart goes with --curve here" \
    "--compare 40,0,0 --listen $work/compared.wav --sources $(printf '0,%.0s' $(seq 500))0|--sources: 501 directions; compared, each sounds twice and a row takes at most 500"; do
    opts=${case%%|*}
    # shellcheck disable=SC2086
    out=$("$tool" --micab 17 --micalpha 110 --pattern 2 $opts 2>"$work/err")
    check "exit code for '${opts:0:60}'" "2" "$?"
    check "message for '${opts:0:60}'" "sra-table: ${case#*|} (see sra-table --help)" "$(cat "$work/err")"
    check "nothing written for '${opts:0:60}'" "" "$out$(ls "$work"/compared.* 2>/dev/null)"
done

# "--" ends the options: alone or after options it changes nothing.
check "'--' alone is the whole table" "$whole" "$("$tool" --)"
check "options before '--'" "17,110,2,68,94" "$("$tool" --micab 17 --micalpha=110 --pattern 2 -- | tail -n 1)"
check "--nearest before '--'" "$("$tool" --nearest 90 --pattern 2)" "$("$tool" --nearest 90 --pattern 2 --)"
"$tool" --chart "$work/ended.svg" --pattern 2 -- && "$tool" --width 16 --distance 8 -- >/dev/null 2>&1
check "a chart and a stage before '--': exit code" "0" "$?"
check "a chart before '--' is drawn" "SVG" "$(file -b "$work/ended.svg" | grep -o SVG)"
help=$("$tool" --help)
check "--help: exit code" "0" "$?"
for part in "spacing between the microphones in cm" "axis angle in degrees, 0-180" "0 omni" "4 figure-of-eight" "--nearest A" \
    "--width W" "in metres" "--version" "Exit status: 0 done, 1 the output, the chart or the audio example could not be written, 2 wrong options" \
    "--listen FILE" "--headphones" "--sources A,B,..." "--rate R" "44100 (the default) or 48000" "at most 1000, separated by commas" \
    "An option given twice counts as given last, every option alike but --place, which adds a take each time." "(12,5 is two sources; 12.5 is one)" \
    "A comma separates the directions of --sources; in --width and --distance it is the decimal point." \
    "sra-table(1)" "--option=VALUE" "end of the options" "7.5 or 7,5" "--compare MICAB,MICALPHA,PATTERN" \
    "--compare S,A,P" "no pause added (A starts at half the file)" "--compare 40,0,0 --listen ortf-ab40.wav"; do
    check "--help tells '$part'" "yes" "$(printf '%s\n' "$help" | grep -qF -- "$part" && echo yes)"
done
check "-h is --help" "$help" "$("$tool" -h)"
check "--version" "sra-table $version" "$("$tool" --version)"

# Each refusal says what is wrong and where to look.
for case in "--micab 10--20|--micab: '10--20' is not a whole number N or a range A-B" \
    "--micab 99999999999|--micab: '99999999999' is outside 0-300" \
    "--micalpha=-1|--micalpha: '-1' is outside 0-180" \
    "--micab 20-10|--micab: '20-10' runs backwards" \
    "--micab=|--micab: '' is not a whole number N or a range A-B" \
    "--nearest 90-100|--nearest: '90-100' is a range; one whole number is needed" \
    "--width 1e3 --distance 2|--width: '1e3' is not a number of metres such as 16 or 7.5" \
    "--width 16 --distance +8|--distance: '+8' is not a number of metres such as 16 or 7.5" \
    "--width 1,5,0 --distance 2|--width: '1,5,0' is not a number of metres such as 16 or 7.5" \
    "--width 16 --distance 0,0|--distance: '0,0' is not above 0 m" \
    "--width 16 --distance 0|--distance: '0' is not above 0 m" \
    "--width 16|--width and --distance go together" \
    "--curve=1|--curve takes no value" \
    "--speed 3|unknown option '--speed'" \
    "--nearest 90 --micab 17|--nearest chooses spacing and axis angle itself and goes only with --pattern" \
    "-- --micab 17|'--micab' after '--': sra-table takes options only, no other arguments" \
    "--pattern 2 -- x.svg|'x.svg' after '--': sra-table takes options only, no other arguments" \
    "--chart --|--chart: '--' does not end in .svg or .png"; do
    # shellcheck disable=SC2086
    err=$("$tool" ${case%%|*} 2>&1 >/dev/null)
    check "message for '${case%%|*}'" "sra-table: ${case#*|} (see sra-table --help)" "$err"
done

for bad in "--micab 301" "--micalpha -1" "--pattern 5" "--micab 10-5" "--micab x" "--micab" "--speed 3" "--micab 1-" "--micalpha 1-200" \
    "--angle100 102-98" "--angle100 181" "--angle75 -1" "--angle75 abc" "--angle100 50-x" "--angle100" \
    "--angle75 10-200" "--curve" "--curve --micab 1-2 --micalpha 0 --pattern 0" \
    "--curve --micab 17 --micalpha 110" "--curve --micab 17 --micalpha 110 --pattern 2 --angle100 90" \
    "--chart /tmp/sra_chart.$$.jpg --pattern 2" "--chart /tmp/sra_chart.$$.svg" "--chart /tmp/sra_chart.$$.svg --pattern 1-2" \
    "--chart /tmp/sra_chart.$$.svg --pattern 2 --micab 17" "--chart /tmp/sra_chart.$$.png --pattern 2 --angle100 90" \
    "--chart /tmp/sra_chart.$$.png --curve --micab 17 --micalpha 110" "--chart" \
    "--nearest" "--nearest 181" "--nearest -2" "--nearest x" "--nearest 90 --width 16 --distance 8" \
    "--nearest 90 --curve --micab 17 --micalpha 110 --pattern 2" "--nearest 90 --chart /tmp/sra_chart.$$.svg --pattern 2" \
    "--nearest 90 --angle100 90" "--nearest 90 --micalpha 90" "--width 16 --distance 8 --micab 17" \
    "--nearest 90 --angle75 90" "--width 16 --distance 8 --angle100 90" "--width 16 --distance 8 --angle75 60-70" \
    "--curve --micab 17 --micalpha 110 --pattern 2 --angle75 90" "--chart /tmp/sra_chart.$$.svg --pattern 2 --angle75 90" \
    "--chart /tmp/sra_chart.$$.png --curve --micab 17 --micalpha 110 --pattern 2 --angle75=60-70" \
    "--distance 8" "--width 0 --distance 8" "--width -16 --distance 8" "--width inf --distance 8" \
    "--width nan --distance 8" "--width 1e3 --distance 8" "--width 12m --distance 8" "--width 16 --distance 8,,5" "--width 16 --distance" "--width= --distance 8" \
    "--help=1" "--version=x" "-x" "micab" "--micab 1-2-3" "--pattern 2.5" \
    "-- --help" "-- micab" "-- --" "--micab 17 -- --pattern 2" "--nearest 90 -- 100" \
    "--chart /tmp/sra_chart.$$.svg --pattern 2 --micab 17 --micalpha 60-180" \
    "--chart /tmp/sra_chart.$$.svg --pattern 2 --micab 0-40 --micalpha 110" \
    "--listen /tmp/sra_chart.$$.wav --micab 17 --micalpha 110 --pattern 2 --rate 96000" \
    "--listen /tmp/sra_chart.$$.wav --micab 17 --micalpha 110 --pattern 2 --rate 48k" "--rate 48000"; do
    # shellcheck disable=SC2086
    out=$("$tool" $bad 2>/tmp/sra_err.$$)
    rc=$?
    err=$(cat /tmp/sra_err.$$)
    check "exit code for '$bad'" "2" "$rc"
    check "no table for '$bad'" "" "$out"
    check "one error line for '$bad', suggesting --help" "1 1" \
        "$(printf '%s\n' "$err" | wc -l) $(printf '%s\n' "$err" | grep -c '^sra-table: .* (see sra-table --help)$')"
done
check "refused charts are not written" "" "$(ls /tmp/sra_chart.$$.* 2>/dev/null)"
rm -f /tmp/sra_err.$$

# Charts are written by the file name's extension.
for file in /tmp/sra_chart.$$.svg /tmp/sra_chart.$$.png; do
    err=$("$tool" --chart "$file" --pattern 2 --micab 17 --micalpha 110 2>&1)
    check "chart $file: exit code" "0" "$?"
    check "chart $file: nothing said" "" "$err"
    "$tool" --chart "${file%.*}.curve.${file##*.}" --curve --micab 17 --micalpha 110 --pattern 2 2>/dev/null
    check "curve chart $file: exit code" "0" "$?"
done
check "SVG by its extension" "SVG" "$(file -b /tmp/sra_chart.$$.svg | grep -o SVG)"
check "PNG by its extension" "PNG" "$(file -b /tmp/sra_chart.$$.png | grep -o PNG)"
check "curve PNG by its extension" "PNG" "$(file -b /tmp/sra_chart.$$.curve.png | grep -o PNG)"
for zoom in "--micab 0-40 --micalpha 60-180" "--micab 0-300" "--micalpha=90-180"; do
    # shellcheck disable=SC2086
    err=$("$tool" --chart "$work/zoom.svg" --pattern 2 $zoom 2>&1)
    check "a chart over '$zoom': exit code and nothing said" "0 " "$? $err"
done
rm -f /tmp/sra_chart.$$.* /tmp/sra_err.$$

# No display is ever needed or opened, whatever the environment says about one: every value of
# QT_QPA_PLATFORM gives the same chart, fonts and all, as the offscreen platform.
for kind in png svg; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$tool" --chart "$work/reference.$kind" --pattern 2 \
        --micab 17 --micalpha 110
    for platform in unset "" xcb wayland "xcb:display=:99" nonsense; do
        environment=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform")
        [ "$platform" = unset ] && environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
        rm -f "$work/platform.$kind"
        err=$("${environment[@]}" "$tool" --chart "$work/platform.$kind" --pattern 2 --micab 17 --micalpha 110 2>&1)
        check "QT_QPA_PLATFORM '$platform', $kind: exit code and nothing said" "0 " "$? $err"
        check "QT_QPA_PLATFORM '$platform', $kind: the same chart" "yes" \
            "$(cmp -s "$work/reference.$kind" "$work/platform.$kind" && echo yes)"
    done
    err=$(DISPLAY=:99 WAYLAND_DISPLAY=nowhere QT_QPA_PLATFORM=xcb "$tool" --chart "$work/platform.$kind" --curve \
        --micab 17 --micalpha 110 --pattern 2 2>&1)
    check "a display named that does not answer, $kind: exit code and nothing said" "0 " "$? $err"
done

# A chart is written whole or not at all, and a failed write says why in one line. Each case runs
# in a folder of its own, so that a temporary file left behind would show; an existing chart stays
# as it was.
# shellcheck disable=SC2016
write_case() { # folder, chart name, file size limit in KB or "-"
    local dir=$1 name=$2 limit=$3 as=()
    # Root may write into any folder: a folder without write permission is tried as nobody.
    if [[ $name == locked/* && $(id -u) == 0 ]]; then
        as=(env HOME="$work/home" setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    (
        cd "$dir" || exit 99
        trap '' XFSZ
        [ "$limit" = - ] || ulimit -f "$limit"
        case $name in
            *curve*) exec "${as[@]}" "$tool" --chart "$name" --curve --micab 300 --micalpha 0 --pattern 0 ;;
            *) exec "${as[@]}" "$tool" --chart "$name" --pattern 1 ;;
        esac
    )
}
mkdir -m 777 "$work/home"
chmod 755 "$work"
for kind in svg png; do
    "$tool" --chart "$work/good.$kind" --pattern 2
    "$tool" --chart "$work/new.$kind" --pattern 1
    for case in "disk full|20|File too large" "disk full, curve chart|4|File too large" \
        "onto /dev/full|-|No space left on device" "missing folder|-|No such file or directory" \
        "no permission|-|Permission denied" "existing chart, disk full|20|File too large"; do
        IFS='|' read -r what limit reason <<<"$case"
        dir=$work/case && rm -rf "$dir" && mkdir -m 755 "$dir"
        name=chart.$kind
        case $what in
            *curve*) name=curve.$kind ;;
            *dev/full*) ln -s /dev/full "$dir/$name" ;;
            *missing*) name=missing/chart.$kind ;;
            *permission*) name=locked/chart.$kind && mkdir -m 555 "$dir/locked" ;;
            *existing*) cp "$work/good.$kind" "$dir/$name" ;;
        esac
        before=$(cd "$dir" && ls -l)
        err=$(write_case "$dir" "$name" "$limit" 2>&1)
        check "$kind, $what: exit code" "1" "$?"
        check "$kind, $what: one line with the reason" "sra-table: cannot write '$name': $reason" "$err"
        check "$kind, $what: the folder as it was" "$before" "$(cd "$dir" && ls -l)"
        case $what in
            *existing*) check "$kind, $what: the old chart unchanged" "yes" "$(cmp -s "$work/good.$kind" "$dir/$name" && echo yes)" ;;
        esac
    done
    dir=$work/case && rm -rf "$dir" && mkdir "$dir"
    write_case "$dir" "chart.$kind" 2000
    check "$kind: written whole within a limit that allows it" "0 yes" \
        "$? $(cmp -s "$work/new.$kind" "$dir/chart.$kind" && echo yes)"
done

# A file name that is no UTF-8 (an old Latin-1 folder's) cannot be written as given through Qt: it is
# refused in one line before anything is rendered, never written under a changed name. A UTF-8 name
# with letters beyond ASCII is written byte for byte.
names=$work/names && mkdir "$names"
for name in $'bad\xffname.wav' $'r\xe4ume.flac' $'bad\xffchart.svg' $'\xc3(.png' $'\xed\xa0\x80.wav' $'\xc0\xaf.svg'; do
    case $name in
        *.svg | *.png) option=--chart args=(--chart "$names/$name" --pattern 2) ;;
        *) option=--listen args=(--listen "$names/$name" --micab 17 --micalpha 110 --pattern 2 --sources 0) ;;
    esac
    err=$("$tool" "${args[@]}" 2>&1)
    status=$?
    check "the name $(printf '%q' "$name"): refused in one line, exit code 2" \
        "2 sra-table: $option: the file name is not valid UTF-8; give it in UTF-8, so that it is written as given (see sra-table --help)" \
        "$status $err"
    check "the name $(printf '%q' "$name"): nothing written" "" "$(ls -A "$names")"
done
for name in 'räume.flac' 'Grüße ♪.svg'; do
    case $name in
        *.svg) args=(--chart "$names/$name" --pattern 2) ;;
        *) args=(--listen "$names/$name" --micab 17 --micalpha 110 --pattern 2 --sources 0) ;;
    esac
    err=$("$tool" "${args[@]}" 2>&1)
    status=$?
    check "the UTF-8 name $name: exit code and nothing said" "0 " "$status $err"
    check "the UTF-8 name $name: the folder holds exactly those bytes" \
        "$(printf '%s' "$name" | od -An -tx1)" "$(cd "$names" && ls | tr -d '\n' | od -An -tx1)"
    rm -f "$names"/*
done

# One more than a row takes is refused before anything is rendered or written.
sources=$(printf '0%.0s,' {1..1001})
err=$(cd "$names" && "$tool" --listen row.wav --micab 17 --micalpha 110 --pattern 2 --sources "${sources%,}" 2>&1)
check "1001 sources: exit code and one line" \
    "2 sra-table: --sources: 1001 directions; a row takes at most 1000 (see sra-table --help)" "$? $err"
check "1001 sources: no file" "" "$(ls -A "$names")"

# Standard output: a failure to write it is told in one line; a reader that goes away is not.
for case in "table|" "help|--help" "version|--version" "nearest|--nearest 100" "stage|--width 16 --distance 8" \
    "curve|--curve --micab 17 --micalpha 110 --pattern 2"; do
    what=${case%%|*}
    opts=${case#*|}
    for target in full closed; do
        # shellcheck disable=SC2086
        if [ $target = full ]; then err=$("$tool" $opts 2>&1 >/dev/full); else err=$("$tool" $opts 2>&1 >&-); fi
        rc=$?
        [ "$what" = stage ] && err=$(printf '%s\n' "$err" | grep -v 'needs a recording angle')
        reason=$([ $target = full ] && echo "No space left on device" || echo "Bad file descriptor")
        check "$what onto a $target output: exit code" "1" "$rc"
        check "$what onto a $target output: one line" "sra-table: cannot write the output: $reason" "$err"
    done
done
err=$({ "$tool" | head -n 1 >/dev/null; echo "exit code ${PIPESTATUS[0]}"; } 2>&1)
check "a broken pipe: the signal ends it silently" "exit code 141" "$err"
err=$({ trap '' PIPE; "$tool" | head -n 1 >/dev/null; echo "exit code ${PIPESTATUS[0]}"; } 2>&1)
check "a broken pipe with SIGPIPE ignored: nothing said" "exit code 1" "$err"
exit $fail
