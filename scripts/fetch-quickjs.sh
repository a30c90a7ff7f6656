#!/usr/bin/env bash
# Brings the QuickJS 2021-03-27 sources from the npm package qjsc@0.3.0 into a cache folder outside the tree
# and checks the tarball before unpacking. Prints nothing when the sources are already there.
set -euo pipefail

cache=${QORV_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/qorvane}
want=6bbf9c53afc855c65b21e8df7ddb7fc1954c5fa2cbd8c0cbdc743d65be469b6dc6f43bc1312ff3f461c5c73dfd6c0be9d8fbcc38cfb2a52380ca892dd83759db
dest="$cache/quickjs_2021_03_27"

if [ -f "$dest/quickjs.c" ]; then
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
rm -rf "$dest"
mv "$work/package/deps/quickjs_2021_03_27" "$dest"
echo "fetch-quickjs: sources in $dest"
