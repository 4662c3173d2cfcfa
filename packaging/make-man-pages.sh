#!/usr/bin/env bash
# Makes the manual pages of both programs from their --help and --version with Debian's
# help2man, compressed as Debian wants them (gzip -9n: no name, no time stamp).
#   make-man-pages.sh ORBIS_SIM ORBIS_LINK OUT_DIR
set -euo pipefail
sim="$1" link="$2" out="$3"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# orbis-link's commands each have their own help: one section of the page.
{
  echo "[COMMANDS]"
  for c in $("$link" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }'); do
    echo ".SS $c"
    echo ".nf"
    "$link" "$c" --help | sed 's/\\/\\\\/g; s/^\./\\\&./; s/^'"'"'/\\\&'"'"'/'
    echo ".fi"
  done
} >"$work/link.h2m"
{
  echo "[SEE ALSO]"
  echo "The user guide in /usr/share/doc/orbis-sim/docs/README.md; orbis-link(1)."
} >"$work/sim.h2m"

# A fixed date keeps the pages the same from build to build.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-1767225600}"
help2man --no-info --section 1 --name "instrument simulator (window and headless)" \
  --include "$work/sim.h2m" --output "$work/orbis-sim.1" "$sim"
help2man --no-info --section 1 --name "GDL 90 and ADS-B decoders and traffic generator" \
  --include "$work/link.h2m" --output "$work/orbis-link.1" "$link"
for page in orbis-sim orbis-link; do
  gzip -9n <"$work/$page.1" >"$out/$page.1.gz"
done
