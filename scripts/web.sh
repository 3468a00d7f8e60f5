#!/usr/bin/env bash
# Builds the game for browsers (WebAssembly + WebGL2) and serves it on this
# machine: open the address it prints, on a phone on the same network too.
#   usage: scripts/web.sh [--no-serve] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
[ "${1:-}" = "--no-serve" ] && { serve=0; shift; }
port=${1:-8080}
scripts/setup.sh --web
scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
echo "web build: build/web/apps/index.{html,js,wasm,data}"
[ "$serve" = 1 ] || exit 0
echo "serving on http://localhost:$port/index.html (Ctrl+C stops)"
exec python3 -m http.server "$port" --directory build/web/apps
