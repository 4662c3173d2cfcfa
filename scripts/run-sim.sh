#!/usr/bin/env bash
# Builds the release simulator (orbis-sim alone, not the tests) and opens its window. Extra
# arguments go to orbis-sim.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=run-sim
source scripts/steps.sh
bash scripts/install-deps.sh
cmake --preset release >/dev/null
step "building build/release/orbis-sim" "the first time about a minute on 8 cores, then seconds" \
  cmake --build --preset release --target orbis-sim
echo "$prog: opening the window (close it, or Ctrl+C here, to quit)"
exec ./build/release/orbis-sim "$@"
