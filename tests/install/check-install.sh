#!/usr/bin/env bash
# Installs the build into a temporary root (prefix /usr) and checks the tree as a package would ship it: every
# file present, the desktop entry, metainfo, MIME type and man page valid, every translation loadable, every help
# target a page of the installed guide, and the installed console program running a bundled method list.
# Usage: check-install.sh <build folder> <source folder> <item-model test program>
set -euo pipefail
build=$1 source=$2 itemtests=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
id=example.pemdrake.Qorvane
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for f in bin/Qorvane bin/qorvc bin/qorvcm64 \
  share/qorvane/globalsettings share/qorvane/writeable.txt share/qorvane/BatchMethods/example.qorv \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/man/man1/qorvc.1 share/doc/qorvane/index.html \
  lib/qorvane/libqorv_editor.so; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
for size in 16 32 48 64 128 256; do
  [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "missing the ${size}px icon"
done
# Nothing that the programs write may land beside them.
[ -z "$(find "$usr/bin" -mindepth 1 ! -name Qorvane ! -name qorvc ! -name qorvcm64)" ] || fail "stray files in bin/"

echo "desktop-file-validate:"
desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry"
echo "appstreamcli validate:"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
xmllint --noout "$usr/share/mime/packages/$id.xml" || fail "MIME package"
# The desktop shows the program in German too: the menu entry, the software centre's texts and the file type.
for key in 'GenericName[de]' 'Comment[de]' 'Keywords[de]'; do
  grep -qF "$key=" "$usr/share/applications/$id.desktop" || fail "the desktop entry has no $key"
done
for element in '<summary xml:lang="de">' '<p xml:lang="de">'; do
  grep -qF "$element" "$usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo has no $element"
done
grep -qF '<comment xml:lang="de">' "$usr/share/mime/packages/$id.xml" || fail "the MIME type has no German comment"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/qorvc.1" 2>&1 >/dev/null) \
  || fail "man page does not render"
[ -z "$warnings" ] || fail "man page warnings: $warnings"

shopt -s nullglob
pos=("$source"/resources/Lang/*.po)
if [ ${#pos[@]} -eq 0 ]; then
  echo "translations: resources/Lang holds no .po file, nothing to check"
fi
for po in "${pos[@]}"; do
  mo=$usr/share/qorvane/Lang/$(basename "$po" .po).mo
  if [ ! -f "$mo" ]; then
    fail "missing the translation $mo"
  elif ! msgunfmt "$mo" >/dev/null; then
    fail "the translation $mo does not load"
  else
    echo "translations: $(basename "$mo") loads"
  fi
done

QORV_INSTALLED_GUIDE=$usr/share/doc/qorvane "$itemtests" --gtest_filter='HelpTargets.*' --gtest_brief=1 \
  || fail "help targets"

# The installed console program finds its files through the prefix and writes only into the user's folders.
home=$root/home
mkdir -p "$home/photos"
touch "$root/stamp"
touch "$home/photos/Beach day.jpg"
out=$(env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C.UTF-8 \
  "$usr/bin/qorvc" -v -e "$usr/share/qorvane/BatchMethods/example.qorv" -p "$home/photos") \
  || fail "the installed qorvc: $out"
grep -q '001_Beach_day.jpg' <<<"$out" || fail "the installed qorvc did not run the bundled method list: $out"
[ -z "$(find "$usr" -newer "$root/stamp")" ] || fail "the installed qorvc wrote into the prefix"

# The file association and the file managers' entries that the installed GUI program writes name the installed
# programs and icon, not the build tree.
env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  timeout 60 "$usr/bin/Qorvane" addfileassociation registercontextmenu || fail "the installed Qorvane's maintenance words"
entry=$home/.local/share/applications/QorvaneFile.desktop
grep -qxF "Exec=\"$usr/bin/Qorvane\" %f" "$entry" || fail "the association does not start the installed program: $(cat "$entry")"
grep -qxF "Icon=$usr/share/qorvane/Qorvane.svg" "$entry" || fail "the association does not show the installed icon"
grep -qF "$usr/bin/qorvcm64" "$home/.local/share/kio/servicemenus/QorvGUID_ContextMenuEntry64.desktop" \
  || fail "the file managers' entry does not start the installed helper"
grep -qxF "Name[de]=Zu Qorvane hinzufügen" "$home/.local/share/kio/servicemenus/QorvGUID_ContextMenuEntry64.desktop" \
  || fail "the file managers' entry has no German name"
grep -qF '<comment xml:lang="de">' "$home/.local/share/mime/packages/QorvaneFile.xml" \
  || fail "the association's file type has no German comment"
[ -z "$(find "$usr" -newer "$root/stamp")" ] || fail "the installed Qorvane wrote into the prefix"

# The installed Qorvane opens its editor module from the prefix: a method list with an editor loads it at start.
cat >"$root/list.qorv" <<'JSON'
{"type": "preset", "methods": [{"methodname": "list", "active": true, "newnames": "a.txt\r\n", "applyto": "name"}]}
JSON
out=$(env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  QORV_EXIT_AT_FIRST_PAINT=1 LD_DEBUG=files timeout 60 "$usr/bin/Qorvane" "$root/list.qorv" 2>&1) \
  || fail "the installed Qorvane with an editor: $out"
grep -q "calling init: $usr/bin/../lib/qorvane/libqorv_editor.so" <<<"$out" \
  || fail "the installed Qorvane did not open its editor module: $(grep -i 'editor' <<<"$out")"

exit $failed
