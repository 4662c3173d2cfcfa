#!/usr/bin/env bash
# One-run performance report: every figure is a ratio of two measurements taken in the same run,
# pinned to one core, so that a loaded machine moves both sides alike. Not run by CI.
#
#   bench/report.sh [BUILD_DIR]     (default build/bench; the bench preset builds it)
#
# Environment: CORE (the core to pin to, default the last one), REPS (benchmark repetitions,
# default 5), HOST_SECONDS (length of each host run, default 20).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/bench}"
core="${CORE:-$(($(nproc) - 1))}"
reps="${REPS:-5}"
host_seconds="${HOST_SECONDS:-20}"
bench="$build/bench/orbis_bench"
sim="$build/orbis-sim"
link="$build/orbis-link"
for f in "$bench" "$sim" "$link"; do
  [[ -x "$f" ]] || { echo "report.sh: $f not built (cmake --preset bench && cmake --build --preset bench)" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "report.sh: needs jq" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
pin() { taskset -c "$core" "$@"; }

echo "# pinned to core $core, $reps repetitions, medians"
echo
echo "## frames (time over the compositing floor and over a layer memcpy of the same run)"
pin "$bench" --benchmark_filter='BM_(Composed|CompositeLayer|Flatten|Clear|Tick|FramePass|StartUp|DecodeImages)' \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$dir/bench.json" 2>/dev/null
jq -r '.benchmarks[] | select(.aggregate_name == "median") |
  [(.run_name | sub("^BM_"; "")), (if (.label // "") == "" then "-" else .label end), (.x_floor // null), (.x_memcpy // null),
   .real_time, .time_unit] |
  if .[2] == null then "\(.[0])  \(.[4] * 1000 | round / 1000) \(.[5])"
  else "\(.[0]) \(.[1])  x_floor \(.[2] * 100 | round / 100)  x_memcpy \(.[3] * 100 | round / 100)" end' \
  "$dir/bench.json" | column -t

# CPU time of a process over its wall time, in per cent of one core: the difference of a long
# and a one-second run, so that the start-up (decoding, opening the window) does not count.
timed() { /usr/bin/time -f '%U %S %e' -o "$1" "${@:2}" >/dev/null 2>&1; }
share() { # share LABEL COMMAND... (the command takes --ticks last)
  local label="$1"
  shift
  "$@" 50 && mv "$dir/run.time" "$dir/short.time"
  "$@" "$ticks" && mv "$dir/run.time" "$dir/long.time"
  paste "$dir/short.time" "$dir/long.time" | awk -v l="$label" \
    '{ printf "%-34s %.2f %%\n", l, 100 * ($4 + $5 - $1 - $2) / ($6 - $3) }'
}
headless() { timed "$dir/run.time" taskset -c "$core" "$sim" --headless --realtime --ticks "$1"; }
headless_static() {
  timed "$dir/run.time" taskset -c "$core" "$sim" --headless --realtime --script "$dir/static.txt" \
    --ticks "$1"
}
# Xvfb runs on another core and is not counted: the share is the simulator's own.
window() {
  xvfb-run -a -s "-screen 0 640x700x24" bash -c \
    '/usr/bin/time -f "%U %S %e" -o "$1" taskset -c "$2" "$3" "${@:5}" --ticks "$4" >/dev/null 2>&1' \
    _ "$dir/run.time" "$core" "$sim" "$1" "${@:2}"
}
window_demo() { window "$1"; }
window_static() { window "$1" --script "$dir/static.txt"; }

echo
echo "## hosts (CPU share of one core at 50 frames/s, over ${host_seconds} s)"
ticks=$((host_seconds * 50))
# Demo off, the splash screen ended by a knob click: a still page.
printf '0 setting 6 0\n1 press knob\n2 release knob\n' >"$dir/static.txt"
share "headless --realtime, demo:" headless
# The same still page without a window: what the firmware's ticks cost there, under any host.
share "headless --realtime, static page:" headless_static
if command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
  share "window, demo:" window_demo
  share "window, static page (demo off):" window_static
else
  echo "window: xvfb-run not installed, skipped"
fi

echo
echo "## start-up (headless, median of five)"
for _ in 1 2 3 4 5; do
  pin "$sim" --headless --ticks 1 --stats | jq '.startup_us'
done | sort -n | sed -n 3p | awk '{ printf "startup_us %d (%.2f ms)\n", $1, $1 / 1000 }'

echo
echo "## orbis-link adsb (JSON output over decode only)"
jq -r '.mode_s_1090[].messages[].hex' "$here/tests/data/adsb_vectors.json" >"$dir/one.txt"
for _ in $(seq 40000); do cat "$dir/one.txt"; done >"$dir/many.txt"
lines=$(wc -l <"$dir/many.txt")
best() { # the shortest of three runs, in seconds
  for _ in 1 2 3; do
    /usr/bin/time -f '%e' -o "$dir/t" taskset -c "$core" "$@" >/dev/null 2>&1
    cat "$dir/t"
  done | sort -n | head -1
}
decode=$(best "$link" adsb "$dir/many.txt" --ref 52.2,3.9 --no-output)
json=$(best "$link" adsb "$dir/many.txt" --ref 52.2,3.9)
awk -v n="$lines" -v d="$decode" -v j="$json" 'BEGIN {
  printf "decode only %.0f msg/s, with JSON %.0f msg/s: %.2fx\n", n / d, n / j, d / j }'
