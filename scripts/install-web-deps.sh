#!/usr/bin/env bash
# Installs the Debian 12 packages the web host needs: Emscripten (with its node and binaryen),
# dpkg-dev to unpack the zlib and libpng source packages, and Chromium to run the page in tests.
set -euo pipefail

packages=(
  emscripten dpkg-dev cmake ninja-build python3 nlohmann-json3-dev
  chromium
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
