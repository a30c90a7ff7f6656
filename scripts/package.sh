#!/usr/bin/env bash
# Builds the Debian package qorvane_<version>_<arch>.deb in build/package/ from an optimised build without tests.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORV_TESTS=OFF "${launcher[@]}"
cmake --build build/package -j "${QORV_JOBS:-$(nproc)}"
(cd build/package && cpack -G DEB)
ls build/package/qorvane_*.deb
