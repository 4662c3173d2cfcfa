#!/usr/bin/env bash
# Builds the debug preset (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test,
# after checking that every source file is clang-formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=run-tests
source scripts/steps.sh
bash scripts/install-deps.sh

mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools bench tests -name '*.cpp' -o -name '*.h')
if [ ${#sources[@]} -gt 0 ]; then
  step "checking that ${#sources[@]} source files are clang-formatted" "" \
    clang-format --dry-run --Werror "${sources[@]}"
fi

step "checking that no two modules include each other and no interface exceeds 40 functions" "" \
  bash scripts/structure-figures.sh --check=cycles,interface

jobs="$(nproc)"
cmake --preset debug >/dev/null
step "building the debug preset with $jobs jobs" "the first time about 4 minutes on 8 cores, then seconds" \
  cmake --build --preset debug -j "$jobs"
step "running every test" "two to four minutes" ctest --preset debug -j "$jobs"
