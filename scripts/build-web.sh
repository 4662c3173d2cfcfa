#!/usr/bin/env bash
# Builds the web host: OUT (default build/web) receives index.html, orbis-web.js and
# orbis-web.wasm. The build tree is OUT-build; OUT-deps holds zlib, libpng and qrcodegen, unpacked from
# Debian's source packages and compiled to WebAssembly with the rest. JOBS (the second argument,
# default the processor count) is the compile jobs it may run. Set ORBIS_WEB_SKIP_INSTALL=1 to
# leave the Debian packages as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
out="$(realpath -m "${1:-build/web}")"
jobs="${2:-$(nproc)}"
case "$jobs" in
  '' | *[!0-9]* | 0) echo "build-web: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;;
esac
build="$out-build"
deps="$out-deps"

if [ "${ORBIS_WEB_SKIP_INSTALL:-0}" != 1 ]; then
  bash scripts/install-web-deps.sh
fi
# Debian's em++ runs under the first python3 on PATH and needs Debian's; its JavaScript
# optimiser needs Debian's acorn.
export PATH="/usr/bin:$PATH"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
for tool in emcmake em++ dpkg-source apt-get; do
  command -v "$tool" >/dev/null 2>&1 || { echo "build-web: $tool not found" >&2; exit 1; }
done

# A private apt state that lists the machine's Debian archives as source archives: the
# system's apt configuration is neither read for packages nor changed.
apt_opts=()
prepare_apt() {
  local apt="$deps/apt"
  mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  apt_opts=(-q -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d" -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1)
  if ! apt-get "${apt_opts[@]}" update >/dev/null; then
    echo "build-web: cannot read the Debian source archives' lists (is the archive reachable?)" >&2
    exit 1
  fi
}

# Some mirrors lack a package's Debian changes while its upstream tarball is there: unpacks the
# tarball alone from TMP into DEST when it arrived and matches the .dsc's SHA-256 (apt has
# checked the .dsc against the archive's signed index).
unpack_upstream_only() {
  local tmp="$1" dest="$2" dsc orig sum
  dsc="$(ls "$tmp"/*.dsc 2>/dev/null | head -n1)"
  orig="$(ls "$tmp"/*.orig.tar.* 2>/dev/null | head -n1)"
  [ -n "$dsc" ] && [ -n "$orig" ] || return 1
  sum="$(awk -v f="$(basename "$orig")" '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0}
    on && $3 == f {print $1}' "$dsc")"
  [ -n "$sum" ] && [ "$(sha256sum "$orig" | cut -d' ' -f1)" = "$sum" ] || return 1
  mkdir -p "$dest"
  tar -xf "$orig" -C "$dest" --strip-components=1
}

# Unpacks (with Debian's patches) source package PKG into $deps/NAME, trying first the
# version of the installed binary package BIN, then the archive's versions, newest first.
fetch_source() {
  local pkg="$1" bin="$2" name="$3"
  [ -f "$deps/$name/.unpacked" ] && return 0
  local installed versions v dsc
  installed="$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)"
  versions="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rVu)"
  local tmp="$deps/download-$name"
  rm -rf "$tmp" "$deps/$name"
  mkdir -p "$tmp"
  for v in $installed $versions; do
    if (cd "$tmp" && apt-get "${apt_opts[@]}" source --download-only "$pkg=$v" >/dev/null 2>&1); then
      dsc="$(ls "$tmp"/*.dsc)"
      dpkg-source -x "$dsc" "$deps/$name" >/dev/null
      echo "$pkg $v" >"$deps/$name/.unpacked"
      rm -rf "$tmp"
      echo "build-web: $pkg $v"
      return 0
    fi
    if unpack_upstream_only "$tmp" "$deps/$name"; then
      echo "$pkg $v (upstream tarball only)" >"$deps/$name/.unpacked"
      rm -rf "$tmp"
      echo "build-web: $pkg $v: Debian's changes missing from the archive, the upstream source as released"
      return 0
    fi
    rm -f "$tmp"/*
  done
  echo "build-web: cannot fetch the Debian source package $pkg (is the Debian archive reachable?)" >&2
  return 1
}

if [ ! -f "$deps/zlib/.unpacked" ] || [ ! -f "$deps/libpng/.unpacked" ] ||
  [ ! -f "$deps/qrcodegen/.unpacked" ]; then
  mkdir -p "$deps"
  prepare_apt
  fetch_source zlib zlib1g zlib
  fetch_source libpng1.6 libpng16-16 libpng
  fetch_source qr-code-generator libqrcodegen1 qrcodegen
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DORBIS_BUILD_TESTS=OFF "-DORBIS_WEB_DEPS_DIR=$deps" >/dev/null
fi
cmake --build "$build" --target orbis-web -j "$jobs"

mkdir -p "$out"
cp "$build/index.html" "$build/orbis-web.js" "$build/orbis-web.wasm" "$out/"
echo "build-web: $out/index.html"
