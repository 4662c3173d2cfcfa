#!/usr/bin/env bash
# Opens the simulator window on a virtual X server: a run limited by --ticks ends by itself
# with the same outputs as the headless host, and SIGTERM and SIGINT end a run cleanly.
# Skipped (status 77) where no virtual X server is installed.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/window_test_lib.sh"
# No sound card needed: SDL's silent audio driver.
export SDL_AUDIODRIVER=dummy
xrun_limit=45

echo "stage: a window run of 25 ticks"
xrun "$bin" --ticks 25 --stats --screenshot "$dir/window.png" --display "$dir/window_d.png" \
  >"$dir/stats.json" || fail "window run with --ticks exited with $?"
grep -q '"ticks":25,"passes":251,"frames":26' "$dir/stats.json" || fail "stats: $(cat "$dir/stats.json")"
"$bin" --headless --ticks 25 --screenshot "$dir/headless.png" --display "$dir/headless_d.png"
cmp -s "$dir/window.png" "$dir/headless.png" || fail "window and headless screenshots differ"
cmp -s "$dir/window_d.png" "$dir/headless_d.png" || fail "window and headless displays differ"

# Asked for more than the screen holds, the window opens at the largest scale that fits: on a
# 1920 x 1080 screen the picture's 625 lines, not 1250 or 2500.
echo "stage: --scale 4 on a 1080-line screen"
timeout -k 5 45 xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --scale 4 --ticks 3 --stats \
  >"$dir/fit.json" 2>"$dir/fit.err" || fail "window run with --scale 4 exited with $?"
grep -q '"window":{"scale":1,"width":480,"height":625,' "$dir/fit.json" ||
  fail "window on a 1080-line screen: $(cat "$dir/fit.json")"
grep -qx 'orbis-sim: --scale 4 does not fit the screen: scale 1' "$dir/fit.err" ||
  fail "no note of the smaller scale: $(cat "$dir/fit.err")"

for sig in TERM INT; do
  echo "stage: SIG$sig ends a window run"
  xrun bash -c '"$1" --stats >"$2" & pid=$!; sleep 1.5; kill -'"$sig"' $pid; wait $pid' \
    _ "$bin" "$dir/$sig.json" || fail "SIG$sig: exit status $?"
  grep -q '"ticks":' "$dir/$sig.json" || fail "SIG$sig: no statistics at the end"
done
echo "window smoke test passed"
