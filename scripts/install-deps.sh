#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the simulator, the package and the tests need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libpng-dev zlib1g-dev libqrcodegen-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libzbar-dev
  clang-format xvfb xauth desktop-file-utils x11-utils
  clang libclang-rt-14-dev
  dpkg-dev file help2man lintian man-db python3
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
