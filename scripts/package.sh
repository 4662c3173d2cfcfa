#!/usr/bin/env bash
# Builds the two programs of the release preset with their manual pages and makes the Debian
# package build/release/package/orbis-sim_*.deb with cpack; prints the package's name, version
# and description, then its file list.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=package
source scripts/steps.sh
bash scripts/install-deps.sh
# install-deps.sh brings dpkg-dev (cpack runs dpkg-shlibdeps) and help2man (the manual pages).
cmake --preset release >/dev/null
step "building orbis-sim, orbis-link and their manual pages" \
  "the first time about a minute on 8 cores, then seconds" \
  cmake --build --preset release --target orbis-sim orbis-link man-pages package-changelog
step "making the Debian package" "a few seconds" \
  bash -c 'cd build/release && cpack -G DEB >/dev/null'
deb="$(ls -t build/release/package/orbis-sim_*.deb | head -n 1)"
dpkg-deb --show --showformat='${Package} ${Version}: ${Description}\n' "$deb"
dpkg-deb --contents "$deb"
echo "$deb"
