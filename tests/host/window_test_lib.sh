# The set-up every window test shares, sourced after `bin="$1"`: skip (status 77) without a
# virtual X server, work in a fresh directory removed at exit, keep the sanitizer quiet about
# the X libraries, and `fail`. `xrun` runs a command on its own virtual screen of
# $xrun_screen pixels, killed after $xrun_limit seconds so that a hang names its stage.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "xvfb-run not installed: skipped"
  exit 77
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# The X11 libraries keep allocations until exit; that is not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
xrun_screen="640x700x24"
xrun_limit=60
fail() { echo "FAIL: $*"; exit 1; }
xrun() { timeout -k 5 "$xrun_limit" xvfb-run -a -s "-screen 0 $xrun_screen" "$@"; }
