#!/usr/bin/env bash
# Builds the Debian package qorvane_<version>_<arch>.deb in build/package/ from an optimised build without tests.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Debian's hardening flags: fortified functions, the strong stack protector and relocations made read-only and bound
# at start (-z relro -z now); the compiler makes position-independent programs by default.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
ldflags=$(flag LDFLAGS)
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORV_TESTS=OFF "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$(flag CPPFLAGS) $(flag CFLAGS)" -DCMAKE_CXX_FLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags"
cmake --build build/package -j "${QORV_JOBS:-$(nproc)}"
(cd build/package && cpack -G DEB)
ls build/package/qorvane_*.deb
