#!/usr/bin/env bash
# Writes resources/writeable.txt: the tag names that ExifTool can write, one a line, from "exiftool -listw".
# Run once, by hand, with ExifTool installed; the list is checked in.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exiftool -listw | tail -n +2 | tr -s ' \t' '\n\n' | sed '/^$/d' | LC_ALL=C sort -u >"$root/resources/writeable.txt"
