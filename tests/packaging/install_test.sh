#!/usr/bin/env bash
# cmake --install from the build tree into a temporary prefix puts the programs, the desktop
# entry, the icons and the user guide in their places.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
expect() {
  for f in "$@"; do
    [ -e "$prefix/$f" ] || { echo "missing after install: $f" >&2; status=1; }
  done
}
expect bin/orbis-sim bin/orbis-link share/applications/orbis-sim.desktop
for size in 48 64 128 256; do
  expect "share/icons/hicolor/${size}x${size}/apps/orbis-sim.png"
done
expect share/doc/orbis-sim/copyright share/doc/orbis-sim/changelog.gz
if command -v help2man >/dev/null; then
  expect share/man/man1/orbis-sim.1.gz share/man/man1/orbis-link.1.gz
fi
expect share/doc/orbis-sim/README.md share/doc/orbis-sim/docs/README.md \
  share/doc/orbis-sim/docs/images/attitude-legacy.png share/doc/orbis-sim/docs/getting-started.md
for p in bin/orbis-sim bin/orbis-link; do
  [ -x "$prefix/$p" ] || { echo "$p is not executable" >&2; status=1; }
done

# Each icon is a PNG of its directory's size.
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/orbis-sim.png"
  [ -e "$icon" ] || continue
  got="$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')"
  [ "$got" = "${size}x${size}" ] || { echo "icon ${size}x${size} is $got" >&2; status=1; }
done

# The entry runs the installed program and names the installed icon.
desktop="$prefix/share/applications/orbis-sim.desktop"
grep -qx 'Exec=orbis-sim' "$desktop" || { echo "desktop entry: no Exec=orbis-sim" >&2; status=1; }
grep -qx 'Icon=orbis-sim' "$desktop" || { echo "desktop entry: no Icon=orbis-sim" >&2; status=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || status=1
fi

# The installed programs run.
"$prefix/bin/orbis-sim" --help >/dev/null || { echo "installed orbis-sim --help failed" >&2; status=1; }
"$prefix/bin/orbis-link" --help >/dev/null || { echo "installed orbis-link --help failed" >&2; status=1; }
exit "$status"
