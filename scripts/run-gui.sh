#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the GUI program with the given arguments.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec ./build/release/Qorvane "$@"
