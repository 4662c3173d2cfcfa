#!/usr/bin/env bash
# Regenerates the user guide's pictures (docs/images/*.png) from the headless scripts in
# docs/pictures/. Each script writes its pictures with its own `screenshot` actions; the run
# lasts one tick past the script's last action. Each docs/pictures/NAME.callouts then numbers
# the symbols of the picture its "from" line names, into NAME.png (orbis-doc-tables annotate).
#
#   bash scripts/make-doc-pictures.sh                   # builds the release preset, writes docs/images
#   bash scripts/make-doc-pictures.sh --sim BIN --out DIR   # a given orbis-sim, into DIR
#   bash scripts/make-doc-pictures.sh --sim BIN --check     # compare with docs/images instead
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sim=""
out="$root/docs/images"
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sim) sim="$(realpath "${2:?--sim needs a program}")"; shift 2 ;;
    --out) out="${2:?--out needs a directory}"; shift 2 ;;
    --check) check=1; shift ;;
    *) echo "make-doc-pictures.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

if [ -z "$sim" ]; then
  cd "$root"
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target orbis-sim orbis-doc-tables
  sim="$root/build/release/orbis-sim"
fi
# The annotating tool is built beside the simulator.
tables="$(dirname "$sim")/orbis-doc-tables"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The scripts run side by side (each writes its own pictures); any failure fails the whole.
pids=()
for script in "$root"/docs/pictures/*.script; do
  # The last tick any action names (comments and blank lines aside).
  last="$(awk '!/^[[:space:]]*(#|$)/ { t = $1 + 0; if (t > m) m = t } END { print m + 0 }' "$script")"
  (cd "$work" && "$sim" --headless --script "$script" --ticks "$((last + 1))") &
  pids+=("$!")
done
for pid in "${pids[@]}"; do
  wait "$pid" || { echo "make-doc-pictures.sh: a script of docs/pictures failed" >&2; exit 1; }
done

for callouts in "$root"/docs/pictures/*.callouts; do
  [ -f "$callouts" ] || continue
  from="$(awk '$1 == "from" { print $2; exit }' "$callouts")"
  "$tables" annotate "$work/$from" "$work/$(basename "$callouts" .callouts).png" "$callouts" ||
    { echo "make-doc-pictures.sh: $(basename "$callouts") failed" >&2; exit 1; }
done

if [ "$check" -eq 1 ]; then
  status=0
  for made in "$work"/*.png; do
    name="$(basename "$made")"
    if ! cmp -s "$made" "$root/docs/images/$name"; then
      echo "docs/images/$name differs from what docs/pictures makes" >&2
      status=1
    fi
  done
  for kept in "$root"/docs/images/*.png; do
    [ -e "$work/$(basename "$kept")" ] || { echo "docs/images/$(basename "$kept") is made by no script" >&2; status=1; }
  done
  [ "$status" -eq 0 ] && echo "every picture of docs/images is made byte for byte by docs/pictures"
  exit "$status"
fi

mkdir -p "$out"
cp "$work"/*.png "$out"/
echo "wrote $(ls "$work"/*.png | wc -l) pictures into $out"
