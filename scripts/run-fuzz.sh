#!/usr/bin/env bash
# Runs every libFuzzer target for the given number of seconds (default 60): see fuzz/run.
set -euo pipefail
exec "$(dirname "$0")/../fuzz/run" "${1:-60}"
