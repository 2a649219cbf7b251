#!/usr/bin/env bash
# Installs into a temporary prefix, validates the desktop entry and the metainfo, moves the installed
# tree elsewhere and starts the installed executable there: the orchestra must be drawn, so the
# pictures were found relative to the executable.
set -u
builddir=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
prefix=$E2E_TMP/installed
cmake --install "$builddir" --prefix "$prefix/a" >/dev/null || { echo "FAIL: cmake --install"; e2e_finish_fail; }
id=de.tondora.StereoAufnahmewinkel
for f in "bin/stereo-aufnahmewinkel" "share/$id/resources/Orchester" "share/$id/resources/Velmor-logo" \
         "share/$id/resources/Orchester@2x" "share/$id/resources/Symbole Niere@2x" \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/48x48/apps/$id.png" "share/icons/hicolor/256x256/apps/$id.png" \
         "bin/sra-table" "share/man/man1/stereo-aufnahmewinkel.1.gz" "share/man/man1/sra-table.1.gz" \
         "share/doc/stereo-aufnahmewinkel/copyright" "share/doc/stereo-aufnahmewinkel/changelog.gz"; do
    if [ -f "$prefix/a/$f" ]; then echo "ok: installed $f"; else echo "FAIL: $f not installed"; E2E_FAIL=1; fi
done
if desktop-file-validate "$prefix/a/share/applications/$id.desktop"; then echo "ok: desktop-file-validate"
else echo "FAIL: desktop-file-validate"; E2E_FAIL=1; fi
if appstreamcli validate --no-net "$prefix/a/share/metainfo/$id.metainfo.xml"; then echo "ok: appstreamcli validate"
else echo "FAIL: appstreamcli validate"; E2E_FAIL=1; fi

mv "$prefix/a" "$prefix/moved"
e2e_start "$prefix/moved/bin/stereo-aufnahmewinkel" || exit 1
e2e_shot
# The orchestra's corner pixel as the 16-bit scene holds it.
expected=$(convert "$prefix/moved/share/$id/resources/Orchester" -crop 1x1+3+3 -depth 8 txt:- | sed -n 2p |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/' |
    awk '{ r = int($1 / 8); g = int($2 / 4); b = int($3 / 8);
           printf "%d,%d,%d", r * 8 + int(r / 4), g * 4 + int(g / 16), b * 8 + int(b / 4) }')
shown=$(e2e_pixel 3 3)
if [ "$shown" = "$expected" ]; then echo "ok: the orchestra is drawn ($shown)"
else echo "FAIL: scene corner shows $shown, the orchestra has $expected"; E2E_FAIL=1; fi
"$WMCLOSE" "$E2E_WID"
e2e_expect_exit 0
e2e_finish
