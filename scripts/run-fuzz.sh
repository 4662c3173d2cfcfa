#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for the given number of seconds
# (default 60). Inputs that crash a target are left in build/fuzz/artifacts/; copy them into
# tests/data/fuzz_regressions/<target>/ so the tests replay them. Skips, with a message, when
# clang or libFuzzer is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzz: clang++ not found; fuzzing skipped" >&2
  exit 0
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "run-fuzz: libFuzzer is not available to clang++; fuzzing skipped" >&2
  exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

status=0
for target in frames 1090 uat; do
  corpus="build/fuzz/corpus/$target"
  artifacts="build/fuzz/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  seeds="tests/data/fuzz_regressions/$target"
  [ -d "$seeds" ] || seeds=""
  echo "run-fuzz: fuzz_$target for ${seconds}s"
  if ! ./build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$corpus" $seeds >"build/fuzz/fuzz_$target.log" 2>&1; then
    echo "run-fuzz: fuzz_$target found a failure; see build/fuzz/fuzz_$target.log and $artifacts" >&2
    tail -n 40 "build/fuzz/fuzz_$target.log" >&2
    status=1
  fi
done
exit $status
