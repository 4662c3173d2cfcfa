#!/usr/bin/env bash
# Flies the instrument from FlightGear: starts FlightGear (headless under Xvfb when there is no
# display) with its two flight-bag outputs on the instrument's feed port, and the instrument's
# window beside it. Both stop together.
#
#   scripts/fly-flightgear.sh [AIRPORT]    fly from AIRPORT (default KSFO), in the air at 3000 ft
#   scripts/fly-flightgear.sh --check      run the flightgear test (a banked turn, checked)
#
# ORBIS_SIM names the simulator (default: the release build, brought up to date); FGFS names
# FlightGear (default /usr/games/fgfs); PORT the feed port (default 49002).
set -euo pipefail
cd "$(dirname "$0")/.."
fgfs="${FGFS:-/usr/games/fgfs}"
port="${PORT:-49002}"

if [ "${1:-}" = "--check" ]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$(nproc)"
  exec ctest --preset flightgear
fi
airport="${1:-KSFO}"
if ! [ -x "$fgfs" ]; then
  echo "fly-flightgear: FlightGear is not installed (sudo apt-get install flightgear)" >&2
  exit 1
fi
sim="${ORBIS_SIM:-}"
if [ -z "$sim" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target orbis-sim
  sim=./build/release/orbis-sim
fi
log="${TMPDIR:-/tmp}/fly-flightgear-fgfs.log"

# 10 attitude sentences and 1 position a second, both to the instrument on this machine.
fg_args=(
  "--generic=socket,out,10,127.0.0.1,$port,udp,foreflight-xatt"
  "--generic=socket,out,1,127.0.0.1,$port,udp,foreflight-xgps"
  --disable-sound "--airport=$airport" --in-air --altitude=3000 --heading=90 --vc=100
)
# FlightGear wants a D-Bus session; a desktop has one, a bare X server does not.
session=()
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || session=(dbus-run-session --)
if [ -n "${DISPLAY:-}" ]; then
  setsid "${session[@]}" "$fgfs" "${fg_args[@]}" >"$log" 2>&1 &
else
  setsid dbus-run-session -- xvfb-run -a "$fgfs" "${fg_args[@]}" >"$log" 2>&1 &
fi
fg=$!
trap 'kill -TERM -- "-$fg" 2>/dev/null || true' EXIT
echo "fly-flightgear: FlightGear starts (about a minute, its messages in $log);" \
  "the instrument follows it once it flies"
if [ -n "${DISPLAY:-}" ]; then
  "$sim" --sim-feed "$port" --sim-feed-bind 127.0.0.1
else
  "$sim" --headless --sim-feed "$port" --sim-feed-bind 127.0.0.1 --ticks 30000 --stats
fi
