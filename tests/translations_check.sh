#!/usr/bin/env bash
# The English translation is complete and current: lupdate, run over the program's sources into a
# copy of the translation file, finds no text without an English one ("unfinished"), none that the
# sources no longer have ("vanished"), and leaves the copy as it is in the repository; and no English
# text is its German source again.
#
#   translations_check.sh LUPDATE TS_FILE SOURCE_DIR...
set -euo pipefail
lupdate=$1 ts=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/copy.ts"
mapfile -t sources < <(find "$@" -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
"$lupdate" -silent -source-language de -target-language en -locations none "${sources[@]}" -ts "$work/copy.ts"
status=0
for kind in unfinished vanished obsolete; do
    if grep -n "type=\"$kind\"" "$work/copy.ts" >"$work/found"; then
        echo "translations: $(wc -l <"$work/found") $kind entries in $(basename "$ts"):" >&2
        grep -B3 "type=\"$kind\"" "$work/copy.ts" | grep '<source>' >&2 || true
        status=1
    fi
done
if ! diff -u "$ts" "$work/copy.ts" >"$work/diff"; then
    echo "translations: $(basename "$ts") is not what lupdate makes of the sources; run 'cmake --build build --target update_translations':" >&2
    head -40 "$work/diff" >&2
    status=1
fi
# No English text may just repeat its German source: that is a text left untranslated. "Info" and "OK"
# are the same word in both languages.
if ! python3 - "$ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
same = [m.findtext("source") for m in ET.parse(sys.argv[1]).iter("message")
        if m.findtext("source") == m.findtext("translation") and m.findtext("source") not in ("Info", "OK")]
for source in same:
    print(f"translations: English repeats the German source: {source!r}", file=sys.stderr)
sys.exit(1 if same else 0)
PY
then
    status=1
fi
[ $status -eq 0 ] && echo "translations: $(grep -c '<message' "$ts") texts, all translated and current"
exit $status
