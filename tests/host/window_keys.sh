#!/usr/bin/env bash
# The window's keys and wheel on a virtual X server, injected as SDL events through the
# window's own event queue (the script actions key and wheel): they reach the firmware exactly
# as the equivalent mouse clicks do in a headless run, the screenshot key writes the window
# picture, the scale keys resize the window, L and SIGUSR1 print the link counters and the
# title shows them. Skipped (status 77) where no virtual X server is installed.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/window_test_lib.sh"
# No sound card needed: SDL's silent audio driver.
export SDL_AUDIODRIVER=dummy
xrun_screen="2000x2600x24"
xrun_limit=110

# Tick 20 opens SET BARO; the turns change the setting (texts at tick 85); the long left push
# and the right push change the end state. One detent is a wheel step outside the knob: none.
cat >keys.txt <<'EOF'
20 key Space
30 key Right
40 key .
45 key P
45 screenshot scripted.png
50 key Left
60 wheel 2
70 key Right down
71 key Right repeat
72 key right repeat
73 key Right up
80 wheel -1 210 420
82 wheel 3 100 100
85 texts mid.json
100 link 7E00810041DB1ADE7E
115 key L
120 key a down
180 key A up
190 key ]
200 key +
201 key keypad+
202 key =
203 key +
204 key -
205 key Keypad-
EOF
cat >mouse.txt <<'EOF'
20 press knob
20 release knob
30 cw
40 cw
50 ccw
60 cw
61 cw
70 cw
71 cw
72 cw
80 ccw
85 texts mid.json
100 link 7E00810041DB1ADE7E
120 press left
180 release left
190 down 290 400
190 up 290 400
EOF

outputs() { echo "--state $1.json --display $1.png --screenshot $1_window.png --texts $1_texts.json"; }
# shellcheck disable=SC2046
xrun "$bin" --ticks 240 --stats --script keys.txt $(outputs window) >window.out ||
  fail "window run exited with $?"
cp mid.json window_mid.json
# shellcheck disable=SC2046
"$bin" --headless --ticks 240 --script keys.txt $(outputs keys) >keys.out
cp mid.json keys_mid.json
# shellcheck disable=SC2046
"$bin" --headless --ticks 240 --script mouse.txt $(outputs mouse)
cp mid.json mouse_mid.json

for f in .json .png _window.png _texts.json _mid.json; do
  cmp -s "window$f" "mouse$f" || fail "window keys and headless mouse differ in $f"
  cmp -s "keys$f" "mouse$f" || fail "headless keys and headless mouse differ in $f"
done
# The knob push opened SET BARO and every detent counted (one fewer shows 29.95).
grep -q '"text":"SET BARO"' window_mid.json || fail "the knob push did not open SET BARO"
grep -q '"text":"29.96","x":160,"y":222' window_mid.json || fail "the detents: $(grep 222 window_mid.json)"

# The screenshot key: the picture of its tick, its path on stdout; not taken headless.
grep -qx 'orbis-0001.png' window.out || fail "screenshot path missing: $(cat window.out)"
cmp -s orbis-0001.png scripted.png || fail "the screenshot key's picture is not the window picture"
[ "$(grep -c . keys.out || true)" = 0 ] || fail "headless printed: $(cat keys.out)"

# L after the link datagram (read at tick 100); scale 1 +4 (capped at 4) -2 = 2.
grep -q '^{"tick":115,"link":{"bytes":9,"frames":1,"check_failures":1,' window.out ||
  fail "link counters line: $(cat window.out)"
grep -q '"window":{"scale":2,"width":960,"height":1250,' window.out ||
  fail "window size after the scale keys: $(cat window.out)"

# SIGUSR1 prints the counters and the run goes on; the title shows them once bytes arrived.
# The signal waits until the window has it blocked (its default would end the process).
echo "0 link 7E00810041DB1ADE7E" >link.txt
title='Korvanta ORBIS Simulator - link: 1 frames, 1 bad, 0 accepted, 0 unknown id, 0 other senders, [0-9]* B/s'
xrun bash -c '
  "$1" --script link.txt --stats >usr1.out & pid=$!
  for _ in $(seq 200); do
    mask=$(awk "/^SigBlk/ {print \$2}" /proc/$pid/status 2>/dev/null || echo 0)
    (( (0x${mask:-0} & 0x200) != 0 )) && break
    sleep 0.1
  done
  kill -USR1 $pid
  for _ in $(seq 100); do grep -q "^{\"tick\"" usr1.out && break; sleep 0.1; done
  if command -v xwininfo >/dev/null; then
    for _ in $(seq 100); do
      xwininfo -root -tree >tree.txt
      grep -q "$2" tree.txt && break
      sleep 0.1
    done
  fi
  kill -TERM $pid; wait $pid' _ "$bin" "$title" || fail "SIGUSR1 run: exit status $?"
grep -q '^{"tick":[0-9]*,"link":{"bytes":' usr1.out || fail "SIGUSR1: $(cat usr1.out)"
grep -q '"ticks":' usr1.out || fail "SIGUSR1 ended the run"
if [ -f tree.txt ]; then
  grep -q "$title" tree.txt || fail "window title: $(grep -i orbis tree.txt)"
fi
echo "window keys test passed"
