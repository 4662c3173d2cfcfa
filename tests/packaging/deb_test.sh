#!/usr/bin/env bash
# The Debian package made by cpack from the build tree: its name, version and description, the
# manual pages (readable, naming every option of --help), the copyright file and changelog,
# and no lintian error or warning. Skipped (77) without dpkg-deb or help2man.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
for tool in dpkg-deb help2man; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$work"/out/orbis-sim_*.deb)"

status=0
fail() { echo "$*" >&2; status=1; }

version="$("$build/orbis-sim" --version | awk '{ print $NF }')"
[ "$("$build/orbis-link" --version | awk '{ print $NF }')" = "$version" ] ||
  fail "orbis-sim and orbis-link print different versions"
[ "$(dpkg-deb --show --showformat='${Package} ${Version}' "$deb")" = "orbis-sim $version" ] ||
  fail "package name or version is not orbis-sim $version"
summary="$(dpkg-deb --show --showformat='${Description}' "$deb" | sed -n 1p)"
case "$summary" in
  "Korvanta ORBIS Simulator"*) ;;
  *) fail "the description does not name the program as its window title: $summary" ;;
esac

dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/orbis-sim"
for f in usr/bin/orbis-sim usr/bin/orbis-link usr/share/man/man1/orbis-sim.1.gz \
  usr/share/man/man1/orbis-link.1.gz usr/share/doc/orbis-sim/copyright \
  usr/share/doc/orbis-sim/changelog.gz usr/share/applications/orbis-sim.desktop; do
  [ -e "$work/root/$f" ] || fail "missing from the package: $f"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "copyright file is not in the machine-readable format"
[[ "$(zcat "$doc/changelog.gz" | sed -n 1p)" == "orbis-sim ($version) "* ]] ||
  fail "changelog does not start with orbis-sim ($version)"

# The pages render, name the program and hold every option of the help.
for page in orbis-sim orbis-link; do
  text="$(MANWIDTH=100 man -l "$work/root/usr/share/man/man1/$page.1.gz" 2>/dev/null | col -b)"
  grep -q "^ *$page - " <<<"$text" || fail "$page.1: no NAME line"
done
sim_page="$(MANWIDTH=200 man -l "$work/root/usr/share/man/man1/orbis-sim.1.gz" 2>/dev/null | col -b)"
for option in $("$build/orbis-sim" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  grep -q -- "$option" <<<"$sim_page" || fail "orbis-sim.1 lacks $option"
done
link_page="$(MANWIDTH=200 man -l "$work/root/usr/share/man/man1/orbis-link.1.gz" 2>/dev/null | col -b)"
commands="$("$build/orbis-link" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')"
[ -n "$commands" ] || fail "orbis-link --help lists no commands"
for command in $commands; do
  grep -q "usage: orbis-link $command" <<<"$link_page" || fail "orbis-link.1 lacks the $command command"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root privileges' || true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"
else
  echo "lintian not installed: the package's lint not checked"
fi
exit "$status"
