#!/usr/bin/env bash
# Prepares a fresh Debian 12 machine for building Qorvane: the Debian packages and the QuickJS sources.
# Runs as root or through sudo; safe to run again (it installs only what is missing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcre2-dev nlohmann-json3-dev libpugixml-dev libzip-dev zlib1g-dev libssl-dev
  libcurl4-openssl-dev libutf8proc-dev libfmt-dev
  qt6-base-dev qt6-translations-l10n libqscintilla2-qt6-dev libimage-exiftool-perl
  xz-utils ca-certificates patch python3
  desktop-file-utils appstream man-db groff-base gettext libxml2-utils dpkg-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

"$here/fetch-quickjs.sh"
