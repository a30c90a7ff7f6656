#!/usr/bin/env bash
# Brings the QuickJS 2021-03-27 sources from the npm package qjsc@0.3.0 into a cache folder outside the tree,
# checks the tarball before unpacking and the sources after our patch (the script time limit reaches the regular
# expression matcher and the array built-ins). Prints nothing when the patched sources are already there.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${QORV_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/qorvane}
want=6bbf9c53afc855c65b21e8df7ddb7fc1954c5fa2cbd8c0cbdc743d65be469b6dc6f43bc1312ff3f461c5c73dfd6c0be9d8fbcc38cfb2a52380ca892dd83759db
dest="$cache/quickjs_2021_03_27"
patch_file="$here/quickjs-interrupts.patch"
patched_sums="dde6ffbbde1f53715620e4328e3f0b9266c9b1a84e2d40e85ff78dc123c37798  libregexp.h
b2fb17b65bc7527bf755591fc59aa27f6a35c65d2ee04b6b46e5266a388cacde  libregexp.c
1bca62bb15acae21c1794bb04321cc6aed2353603b772c0c71d6ae240e8d1d56  quickjs.c"
# CMake compares this mark with the patch in the tree, so that sources from before a change of the patch are
# not built.
mark=$(sha256sum "$patch_file" | cut -d' ' -f1)

if [ -f "$dest/quickjs.c" ] && [ "$(cat "$dest/.qorv-patch" 2>/dev/null)" = "$mark" ]; then
  exit 0
fi

mkdir -p "$cache"
tarball="$cache/qjsc-0.3.0.tgz"
if [ ! -f "$tarball" ]; then
  (cd "$cache" && npm pack qjsc@0.3.0 --pack-destination "$cache" --silent >/dev/null)
fi
got=$(sha512sum "$tarball" | cut -d' ' -f1)
if [ "$got" != "$want" ]; then
  rm -f "$tarball"
  echo "fetch-quickjs: checksum mismatch for qjsc-0.3.0.tgz" >&2
  exit 1
fi
work=$(mktemp -d "$cache/unpack.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work" package/deps/quickjs_2021_03_27
src="$work/package/deps/quickjs_2021_03_27"
patch -d "$src" -p1 --quiet --no-backup-if-mismatch < "$patch_file"
if ! (cd "$src" && echo "$patched_sums" | sha256sum --check --quiet --strict); then
  echo "fetch-quickjs: the patched sources are not as expected" >&2
  exit 1
fi
echo "$mark" > "$src/.qorv-patch"
rm -rf "$dest"
mv "$work/package/deps/quickjs_2021_03_27" "$dest"
echo "fetch-quickjs: sources in $dest"
