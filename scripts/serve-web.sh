#!/usr/bin/env bash
# Serves the web host built by scripts/build-web.sh on the loopback interface and prints its
# address: bash scripts/serve-web.sh [PORT] [DIR] (default port 8000, folder build/web; port 0
# picks a free one). Runs until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
dir="${2:-build/web}"
if [ ! -f "$dir/index.html" ]; then
  echo "serve-web: $dir/index.html not found; build it with: bash scripts/build-web.sh" >&2
  exit 1
fi
exec /usr/bin/python3 scripts/serve_web.py "$dir" "$port"
