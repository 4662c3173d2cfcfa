#!/usr/bin/env bash
# The window's sound on a virtual X server with SDL's disk audio driver standing in for a sound
# card: a G alert of the demo flight reaches the device as it reaches the --audio file, M mutes
# it, at another speed the device stays silent, and without an audio device the run says so
# once and goes on silent. Skipped (status 77)
# where no virtual X server is installed.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/window_test_lib.sh"
# The non-zero 16-bit samples of a raw file, one a line.
sounding() { od -An -v -td2 -w2 "$1" | awk '$1 != 0'; }
pcm() { tail -c +45 "$1" >"$2"; }

# "G ALERT" on: the demo flight's pull-up raises the first caution at about tick 400; M at
# tick 450 mutes it.
printf '0 setting 35 1\n0 setting 31 10\n450 key M\n' >g.txt

echo "stage: the G alert through the audio device, muted by M"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/device.raw" \
  xrun "$bin" --ticks 500 --script g.txt --audio window.wav --stats >stats.json 2>err.txt ||
  fail "window run exited with $? ($(cat err.txt))"
grep -q '"audio":true' stats.json || fail "no audio device: $(cat stats.json) $(cat err.txt)"
grep -q '"2":{"start":1' stats.json || fail "no G caution: $(cat stats.json)"
"$bin" --headless --ticks 500 --script g.txt --audio headless.wav
cmp -s window.wav headless.wav || fail "the window's WAV differs from the headless one"
pcm window.wav window.pcm
sounding window.pcm >window.txt
sounding device.raw >device.txt
[ "$(wc -l <window.txt)" -gt 10000 ] || fail "the WAV holds no G caution"
cmp -s window.txt device.txt || fail "the device did not play the WAV's samples"
# Muted from tick 451 on: nothing after tick 452 (960 samples a tick).
tail -c +$((452 * 960 * 2 + 1)) window.pcm >muted.pcm
[ "$(sounding muted.pcm | wc -l)" -eq 0 ] || fail "sound after M"

echo "stage: at twice the speed the device stays silent, the WAV has every tick"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/fast.raw" \
  xrun "$bin" --ticks 500 --speed 2 --script g.txt --audio fast.wav >/dev/null 2>err.txt ||
  fail "window run at --speed 2 exited with $? ($(cat err.txt))"
cmp -s fast.wav headless.wav || fail "the WAV at --speed 2 differs from the headless one"
[ "$(sounding fast.raw | wc -l)" -eq 0 ] || fail "the device played at --speed 2"

echo "stage: no audio device"
SDL_AUDIODRIVER=no-such-driver xrun "$bin" --ticks 30 --script g.txt --stats --audio quiet.wav \
  >stats.json 2>err.txt || fail "a run without audio device exited with $?"
[ "$(grep -c 'the run goes on silent' err.txt)" -eq 1 ] || fail "not reported once: $(cat err.txt)"
grep -q '"audio":false' stats.json || fail "stats: $(cat stats.json)"
[ -s quiet.wav ] || fail "no WAV without an audio device"
echo "stage: a driver without a device is let go"
# ALSA without a sound card starts and opens nothing; its thread that looks for new devices
# must not outlive the failed opening.
SDL_AUDIODRIVER=alsa xrun bash -c '"$0" --ticks 100 --stats >alsa.json 2>alsa.txt & pid=$!
  sleep 1; cat /proc/$pid/task/*/comm >threads.txt; wait $pid' "$bin" ||
  fail "a run on ALSA exited with $?"
if grep -q '"audio":false' alsa.json; then
  ! grep -qi hotplug threads.txt || fail "the audio driver still runs: $(tr '\n' ' ' <threads.txt)"
else
  echo "ALSA has a device here: stage skipped"
fi
echo "window audio test passed"
