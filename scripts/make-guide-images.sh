#!/usr/bin/env bash
# Draws the user guide's screenshots (docs/images) with the screens tool of the dev build, so that they show the
# windows as this build makes them. Run it after changing a window that the guide shows, and commit the images.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j "${QORV_JOBS:-3}" --target qorv_screens
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$PWD/tests/lsan-gui.supp build/dev/tests/qorv_screens "$out"
# screen of the tool, image of the guide
while read -r screen image; do
  cp "$out/$screen-light.png" "docs/images/$image"
  echo "docs/images/$image: $screen"
done <<'LIST'
main-after-batch main.png
main-methods methods.png
tag-picker-default tags.png
undo-window undo.png
LIST
