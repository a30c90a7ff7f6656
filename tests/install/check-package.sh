#!/usr/bin/env bash
# Packs the build as scripts/package.sh does (the build's own binaries, so without the package build's flags) and
# runs lintian over the package: no error and no warning. The hardening of the package build itself shows in
# `lintian -I` on the package that scripts/package.sh makes.
# Usage: check-package.sh <build folder>
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/setup.sh installs it): not checked"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/qorvane_*.deb)
echo "package: $(basename "$deb")"
failed=0
dpkg-deb --field "$deb" Version | grep -qx '4\.[0-9]*\.[0-9]*-[0-9]*' || { echo "FAIL: no Debian revision"; failed=1; }
dpkg-deb --field "$deb" Recommends | grep -qw xdg-utils || { echo "FAIL: xdg-utils is not recommended"; failed=1; }
contents=$(dpkg-deb -c "$deb")
for f in ./usr/lib/qorvane/qorvcm64 ./usr/share/man/man1/Qorvane.1.gz ./usr/share/man/man1/qorvc.1.gz \
  ./usr/share/man/man1/qorvcm64.1.gz ./usr/share/doc/qorvane/copyright; do
  grep -q " $f\$" <<<"$contents" || { echo "FAIL: the package lacks $f"; failed=1; }
done
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE 'postinst|postrm'; then
  echo "FAIL: maintainer scripts: the private module needs no ldconfig"
  failed=1
fi
lintian --fail-on error,warning "$deb" || failed=1
exit $failed
