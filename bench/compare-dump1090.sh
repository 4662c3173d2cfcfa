#!/usr/bin/env bash
# The same raw 1090 MHz messages through `orbis-link adsb` (from a file, with its JSON output
# and decoding only) and through Debian's dump1090-mutability fed over loopback on its raw input
# port; prints the three rates and their ratios. Not run by CI.
#
#   bench/compare-dump1090.sh [ORBIS_LINK] [MESSAGES]
#
# ORBIS_LINK defaults to build/release/orbis-link, MESSAGES to 1000000 (the extended squitters
# of tests/data/adsb_vectors.json over and over). dump1090-mutability is installed when missing,
# as scripts/install-deps.sh installs packages. dump1090 listens on 127.0.0.1 only; its rate is
# the messages it counted over the time from the first byte sent until it was stopped, half a
# second after the last byte was accepted.
set -euo pipefail
cd "$(dirname "$0")/.."

link=${1:-build/release/orbis-link}
count=${2:-1000000}
[ -x "$link" ] || { echo "no orbis-link at $link (build the release preset first)" >&2; exit 2; }

if ! command -v dump1090-mutability >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends dump1090-mutability
fi

work=$(mktemp -d)
dump_pid=
cleanup() {
  [ -n "$dump_pid" ] && kill "$dump_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The messages, one `*HEX;` a line.
grep -o '"hex": *"[0-9A-F]\{28\}"' tests/data/adsb_vectors.json | grep -o '[0-9A-F]\{28\}' |
  sed 's/.*/*&;/' >"$work/one.txt"
per=$(wc -l <"$work/one.txt")
rounds=$(( (count + per - 1) / per ))
for _ in $(seq "$rounds"); do cat "$work/one.txt"; done | head -n "$count" >"$work/messages.txt"

now() { date +%s.%N; }
rate() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.0f", n / (b - a) }'; }

t0=$(now); "$link" adsb "$work/messages.txt" >/dev/null; t1=$(now)
json_rate=$(rate "$count" "$t0" "$t1")
t0=$(now); "$link" adsb "$work/messages.txt" --no-output; t1=$(now)
decode_rate=$(rate "$count" "$t0" "$t1")

port=$(( 30100 + $$ % 800 ))
dump1090-mutability --net-only --net-bind-address 127.0.0.1 --net-ri-port "$port" \
  --net-ro-port 0 --net-sbs-port 0 --net-bi-port 0 --net-bo-port 0 --net-http-port 0 \
  --quiet --stats >"$work/dump1090.log" 2>&1 &
dump_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
t0=$(now)
cat "$work/messages.txt" >"/dev/tcp/127.0.0.1/$port"
sleep 0.5
t1=$(now)
kill -TERM "$dump_pid"
wait "$dump_pid" || true
dump_pid=
received=$(grep -m1 'Mode S messages received' "$work/dump1090.log" | awk '{ print $1 }')
[ -n "$received" ] || { echo "dump1090 reported no statistics:" >&2; cat "$work/dump1090.log" >&2; exit 1; }
dump_rate=$(rate "$received" "$t0" "$t1")

echo "messages: $count (dump1090 counted $received)"
echo "orbis-link adsb, JSON output:  $json_rate messages/s"
echo "orbis-link adsb --no-output:   $decode_rate messages/s"
echo "dump1090-mutability, loopback: $dump_rate messages/s"
awk -v j="$json_rate" -v d="$decode_rate" -v m="$dump_rate" 'BEGIN {
  printf "JSON output / decode only:     %.2f\n", j / d
  printf "JSON output / dump1090:        %.1f\n", j / m
}'
