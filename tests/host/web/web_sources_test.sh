#!/usr/bin/env bash
# A first web build without the Debian source archive fails with build-web.sh's own message,
# naming what it needs; apt's output stays in the log file and only its last lines are shown.
# The archive is a closed port on the loopback interface; nothing leaves the machine. Skipped
# (77) without apt-get and dpkg-source.
#   web_sources_test.sh SOURCE_DIR
set -euo pipefail
root="$1"
for tool in apt-get apt-cache dpkg-source; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run_build() {
  ORBIS_WEB_SKIP_INSTALL=1 ORBIS_WEB_APT_SOURCES="$work/etc" \
    timeout 120 bash "$root/scripts/build-web.sh" "$work/web" >"$work/out" 2>"$work/err"
}

mkdir -p "$work/etc/sources.list.d"
: >"$work/etc/sources.list"
if run_build; then fail "a build without any archive succeeded"; fi
grep -q "^build-web: needs the Debian source packages of zlib, libpng and qrcodegen, but the apt sources in $work/etc name no Debian archive" "$work/err" ||
  fail "no archive: $(cat "$work/err")"

echo "deb http://127.0.0.1:9/debian bookworm main" >"$work/etc/sources.list"
if run_build; then fail "a build with an unreachable archive succeeded"; fi
grep -q "^build-web: needs the Debian source archive (deb-src) .* for zlib, libpng and qrcodegen" "$work/err" ||
  fail "unreachable archive: $(cat "$work/err")"
grep -q "^build-web: apt's last words (all of them in $work/web-deps/apt.log)" "$work/err" ||
  fail "the log is not named: $(cat "$work/err")"
# Every line of apt's on standard error is one of the indented last lines under the script's own.
if grep -v '^build-web: \|^  ' "$work/err"; then fail "apt's output outside the script's report"; fi
grep -q "Connection refused" "$work/web-deps/apt.log" || fail "the log lacks apt's reason"
grep -q "^build-web: fetching the Debian sources" "$work/out" || fail "the step is not announced"
echo "build-web.sh reports a missing source archive itself"
