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
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "build-web: $tool not found (bash scripts/install-web-deps.sh installs it)" >&2
      exit 1
    }
  done
}
need_tools dpkg-source apt-get apt-cache
prog=build-web
source scripts/steps.sh

# apt's and gpgv's output goes to this log; it is shown only when a step fails.
apt_log="$deps/apt.log"
apt_failed() {
  echo "build-web: $*" >&2
  echo "build-web: apt's last words (all of them in $apt_log):" >&2
  tail -n 15 "$apt_log" | sed 's/^/  /' >&2
  exit 1
}
# Where the machine's apt sources are read from (a test points it elsewhere).
apt_etc="${ORBIS_WEB_APT_SOURCES:-/etc/apt}"

# A private apt state that lists the machine's Debian archives as source archives: the
# system's apt configuration is neither read for packages nor changed.
apt_opts=()
prepare_apt() {
  local apt="$deps/apt"
  mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  rm -f "$apt"/sources.list.d/*
  if [ -f "$apt_etc/sources.list" ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$apt_etc/sources.list" >"$apt/sources.list"
  fi
  local f
  for f in "$apt_etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  for f in "$apt_etc"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  local listed=0
  for f in "$apt/sources.list" "$apt"/sources.list.d/*; do
    if [ -f "$f" ] && grep -q '[^[:space:]]' "$f"; then listed=1; fi
  done
  if [ "$listed" -eq 0 ]; then
    echo "build-web: needs the Debian source packages of zlib, libpng and qrcodegen, but the" \
      "apt sources in $apt_etc name no Debian archive to take them from" >&2
    exit 1
  fi
  apt_opts=(-q -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d" -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1)
  # apt-get update reports an unreachable archive as a warning; no source index is the failure.
  apt-get "${apt_opts[@]}" update >>"$apt_log" 2>&1 || true
  if ! apt-cache "${apt_opts[@]}" showsrc zlib >>"$apt_log" 2>&1; then
    apt_failed "needs the Debian source archive (deb-src) of the machine's Debian archives for" \
      "zlib, libpng and qrcodegen, and cannot read its lists: the archive is not reachable or" \
      "carries no source packages"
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
  versions="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>>"$apt_log" | sed -n 's/^Version: //p' | sort -rVu)"
  local tmp="$deps/download-$name"
  rm -rf "$tmp" "$deps/$name"
  mkdir -p "$tmp"
  for v in $installed $versions; do
    if (cd "$tmp" && apt-get "${apt_opts[@]}" source --download-only "$pkg=$v" >>"$apt_log" 2>&1); then
      dsc="$(ls "$tmp"/*.dsc)"
      dpkg-source -x "$dsc" "$deps/$name" >>"$apt_log" 2>&1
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
  apt_failed "cannot fetch the Debian source package $pkg from the machine's Debian archives"
}

if [ ! -f "$deps/zlib/.unpacked" ] || [ ! -f "$deps/libpng/.unpacked" ] ||
  [ ! -f "$deps/qrcodegen/.unpacked" ]; then
  mkdir -p "$deps"
  : >"$apt_log"
  fetch_all() {
    prepare_apt
    fetch_source zlib zlib1g zlib
    fetch_source libpng1.6 libpng16-16 libpng
    fetch_source qr-code-generator libqrcodegen1 qrcodegen
  }
  step "fetching the Debian sources of zlib, libpng and qrcodegen" "seconds to a minute" fetch_all
fi

need_tools emcmake em++

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DORBIS_BUILD_TESTS=OFF "-DORBIS_WEB_DEPS_DIR=$deps" >/dev/null
fi
step "building the page with Emscripten" "the first time about a minute and a half on 15 cores" \
  cmake --build "$build" --target orbis-web -j "$jobs"

mkdir -p "$out"
cp "$build/index.html" "$build/orbis-web.js" "$build/orbis-web.wasm" "$out/"
echo "build-web: $out/index.html"
