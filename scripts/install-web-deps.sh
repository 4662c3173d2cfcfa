#!/usr/bin/env bash
# Installs the Debian 12 packages the web host needs: Emscripten (with its node and binaryen),
# dpkg-dev to unpack the zlib and libpng source packages, and Chromium to run the page in tests.
set -euo pipefail

packages=(
  emscripten dpkg-dev cmake ninja-build python3 nlohmann-json3-dev
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
