#!/usr/bin/env bash
# Installs the build into a temporary root (prefix /usr) and checks the tree as a package would ship it: every
# file present, the helper off the PATH, the desktop entry, metainfo, MIME type (a kind of JSON) and man pages
# valid, every translation loadable, every help target a page of the installed guide, the installed console program
# running a bundled method list, and, where an X server can be started, the window's icon.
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

pages="Qorvane qorvc qorvcm64"
for f in bin/Qorvane bin/qorvc lib/qorvane/qorvcm64 \
  share/qorvane/globalsettings share/qorvane/writeable.txt share/qorvane/BatchMethods/example.qorv \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/doc/qorvane/index.html \
  share/doc/qorvane/copyright share/doc/qorvane/changelog.gz share/doc/qorvane/changelog.Debian.gz \
  $(for page in $pages; do echo "share/man/man1/$page.1.gz"; done) \
  lib/qorvane/libqorv_editor.so; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
for size in 16 32 48 64 128 256; do
  [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "missing the ${size}px icon"
done
# Nothing that the programs write may land beside them.
# The file managers' helper is no command: only the two programs are on the PATH.
[ -z "$(find "$usr/bin" -mindepth 1 ! -name Qorvane ! -name qorvc)" ] || fail "stray files in bin/"
# Compressed as Debian wants them: gzip -9n keeps no name and no time.
for gz in "$usr"/share/man/man1/*.gz "$usr"/share/doc/qorvane/changelog*.gz; do
  gzip -lv "$gz" | awk 'NR == 2 { exit $1 != "defla" }' || fail "$gz is not deflated"
  [ "$(od -An -tu1 -j4 -N4 "$gz" | tr -s ' ')" = " 0 0 0 0" ] || fail "$gz keeps a time"
  [ $(( $(od -An -tu1 -j3 -N1 "$gz") & 8 )) -eq 0 ] || fail "$gz keeps a name"
done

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
# A method list is JSON: the type is a kind of application/json in the database the package's trigger builds.
mime=$root/mime
mkdir -p "$mime/packages"
cp "$usr/share/mime/packages/$id.xml" "$mime/packages/"
update-mime-database "$mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -qxF "application/x-qorvane application/json" "$mime/subclasses" \
  || fail "the MIME type is no sub-class of application/json: $(cat "$mime/subclasses" 2>/dev/null)"
for page in $pages; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) \
    || fail "man page $page does not render"
  [ -z "$warnings" ] || fail "man page $page warnings: $warnings"
done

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
grep -qF "$usr/lib/qorvane/qorvcm64" "$home/.local/share/kio/servicemenus/QorvGUID_ContextMenuEntry64.desktop" \
  || fail "the file managers' entry does not start the installed helper"
grep -qxF "Name[de]=Zu Qorvane hinzufügen" "$home/.local/share/kio/servicemenus/QorvGUID_ContextMenuEntry64.desktop" \
  || fail "the file managers' entry has no German name"
grep -qF '<comment xml:lang="de">' "$home/.local/share/mime/packages/QorvaneFile.xml" \
  || fail "the association's file type has no German comment"
grep -qF '<sub-class-of type="application/json"/>' "$home/.local/share/mime/packages/QorvaneFile.xml" \
  || fail "the user's MIME type is no sub-class of application/json"
[ -z "$(find "$usr" -newer "$root/stamp")" ] || fail "the installed Qorvane wrote into the prefix"

# Where the desktop reads the installation's share folder, the package registers the type for every user: asked
# for the association, the program writes no copy of its own, which would outlive the package.
home2=$root/home2
mkdir -p "$home2"
env -i PATH=/usr/bin:/bin HOME="$home2" XDG_DATA_DIRS="$usr/share" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=0 timeout 60 "$usr/bin/Qorvane" addfileassociation \
  || fail "the installed Qorvane's association word with the package's registration"
[ -z "$(find "$home2" -mindepth 1)" ] || fail "the association was written again for the user: $(find "$home2")"

# Started and closed without being asked for more, the installed Qorvane leaves nothing in the user's home that
# names the installed files, so removing the package leaves nothing there that points at removed files.
home3=$root/home3
mkdir -p "$home3"
env -i PATH=/usr/bin:/bin HOME="$home3" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  QORV_EXIT_AT_FIRST_PAINT=1 timeout 60 "$usr/bin/Qorvane" >/dev/null 2>&1 || fail "the installed Qorvane at start"
named=$(grep -rlF "$usr" "$home3" || true)
[ -z "$named" ] || fail "files in the user's home name the installed files: $named"

# The installed Qorvane opens its editor module from the prefix: a method list with an editor loads it at start.
cat >"$root/list.qorv" <<'JSON'
{"type": "preset", "methods": [{"methodname": "list", "active": true, "newnames": "a.txt\r\n", "applyto": "name"}]}
JSON
out=$(env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  QORV_EXIT_AT_FIRST_PAINT=1 LD_DEBUG=files timeout 60 "$usr/bin/Qorvane" "$root/list.qorv" 2>&1) \
  || fail "the installed Qorvane with an editor: $out"
grep -q "calling init: $usr/bin/../lib/qorvane/libqorv_editor.so" <<<"$out" \
  || fail "the installed Qorvane did not open its editor module: $(grep -i 'editor' <<<"$out")"

# The window names itself to the desktop with the program's icon (_NET_WM_ICON), where an X server can be started.
if command -v Xvfb >/dev/null && command -v xprop >/dev/null; then
  display=:$((100 + $$ % 800))
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  # env becomes the program, so that waiting for it waits until the program has ended.
  env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS=detect_leaks=0 "$usr/bin/Qorvane" >/dev/null 2>&1 &
  gui=$!
  icon=
  for _ in $(seq 1 150); do
    # The main window: the top-level window of the program's class.
    # Until the X server is up, xwininfo fails: that is no window yet, not the end of the check.
    window=$(DISPLAY=$display xwininfo -root -children 2>/dev/null | awk '/\("[Qq]orvane" "Qorvane"\)/ {print $1; exit}') || true
    if [ -n "$window" ]; then
      icon=$(DISPLAY=$display xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -c 200) || true
      case $icon in *"Icon ("*) break ;; esac
    fi
    sleep 0.2
  done
  kill "$gui" "$xvfb" 2>/dev/null || true
  wait "$gui" "$xvfb" 2>/dev/null || true
  case $icon in *"Icon ("*) echo "window icon: set" ;; *) fail "the window has no icon: $icon" ;; esac
else
  echo "window icon: no Xvfb or xprop, not checked"
fi

exit $failed
