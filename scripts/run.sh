#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the console program with the given
# arguments (its help when there are none).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec ./build/release/qorvc "$@"
