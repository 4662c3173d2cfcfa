#!/usr/bin/env bash
# Builds the release simulator and opens its window. Extra arguments go to orbis-sim.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/orbis-sim "$@"
