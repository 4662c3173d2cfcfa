#!/usr/bin/env bash
# Pause, single steps and the speed keys in the window on a virtual X server: the keys travel
# the window's own event queue, the firmware sees the same ticks as a headless run, L reports
# the state, and a paused window stays at its tick with the state in its title. Skipped
# (status 77) where no virtual X server is installed.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/window_test_lib.sh"

cat >flight.txt <<'EOF2'
0 setting 6 0
10 hw roll -15
30 cw
45 feed XGPSSim,-122.39,37.63,900.0,90.0,50.0
EOF2
cat >timed.txt <<'EOF2'
0 setting 6 0
10 hw roll -15
20 key F5
20 key L
20 key F6
21 key F6
22 key F8
22 key L
22 key Pause
30 cw
40 key F7
40 key L
45 feed XGPSSim,-122.39,37.63,900.0,90.0,50.0
EOF2
echo "stage: time keys in the window"
xrun "$bin" --ticks 60 --script timed.txt --state window.json --display window.png \
  --stats >window.out || fail "window run exited with $?"
"$bin" --headless --ticks 60 --script flight.txt --state plain.json --display plain.png
cmp -s window.json plain.json || fail "the paused and stepped window ends in another state"
cmp -s window.png plain.png || fail "the paused and stepped window shows another display"
grep -q '^{"tick":20,.*"paused":true,"speed":1.0}$' window.out || fail "L at 20: $(cat window.out)"
grep -q '^{"tick":22,.*"paused":true,"speed":2.0}$' window.out || fail "L at 22: $(cat window.out)"
grep -q '^{"tick":40,.*"paused":false,"speed":1.0}$' window.out || fail "L at 40: $(cat window.out)"

echo "stage: a paused window stays at its tick"
echo "5 pause" >pause.txt
title='Korvanta ORBIS Simulator - paused, speed 4x'
xrun bash -c '
  "$1" --script pause.txt --speed 4 --stats >paused.out & pid=$!
  sleep 2
  if command -v xwininfo >/dev/null; then
    for _ in $(seq 50); do
      xwininfo -root -tree >tree.txt
      grep -q "$2" tree.txt && break
      sleep 0.1
    done
  fi
  kill -TERM $pid; wait $pid' _ "$bin" "$title" || fail "paused run: exit status $?"
grep -q '"ticks":5,' paused.out || fail "the paused window ticked on: $(cat paused.out)"
if [ -f tree.txt ]; then
  grep -q "$title" tree.txt || fail "window title: $(grep -i orbis tree.txt)"
fi
echo "window time test passed"
