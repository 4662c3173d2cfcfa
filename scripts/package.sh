#!/usr/bin/env bash
# Builds the release preset and makes the Debian package build/release/package/orbis-sim_*.deb
# with cpack; prints the package's name and its file list.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# cpack's dependency computation runs dpkg-shlibdeps.
bash scripts/apt-install.sh dpkg-dev file
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
(cd build/release && cpack -G DEB)
deb="$(ls -t build/release/package/orbis-sim_*.deb | head -n 1)"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"
echo "$deb"
