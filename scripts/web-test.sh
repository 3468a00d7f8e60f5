#!/usr/bin/env bash
# The web build's end-to-end check: builds it, serves it on loopback, opens it
# in headless Chromium and drives it over the DevTools protocol with a real
# touch swipe (tests/web/drive.mjs). Screenshots go to build/web/check/.
# Exits non-zero when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
log=build/web-check-build.log
mkdir -p build
if ! scripts/web.sh --no-serve >"$log" 2>&1; then
  tail -40 "$log"
  echo "web check: the web build failed (the whole log: $log)" >&2
  exit 1
fi
out=build/web/check
rm -rf "$out" && mkdir -p "$out"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
http_port=$(free_port)
debug_port=$(free_port)
profile=$(mktemp -d)
python3 -m http.server "$http_port" --bind 127.0.0.1 --directory build/web/apps >"$out/http.log" 2>&1 &
server=$!
browser_flags=(--headless --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run
  ${HUEBOX_WEB_BROWSER_FLAGS:-}
  --disable-background-networking --disable-component-update --disable-sync
  --remote-debugging-port="$debug_port" --user-data-dir="$profile")
[ "$(id -u)" -eq 0 ] && browser_flags+=(--no-sandbox)  # Chromium refuses to start as root otherwise
chromium "${browser_flags[@]}" about:blank >"$out/browser.log" 2>&1 &
browser=$!
# The browser writes its profile until it has ended: wait for it before removing it.
trap 'kill $server $browser 2>/dev/null || true; wait $browser 2>/dev/null || true; rm -rf "$profile" || true' EXIT

node --experimental-websocket tests/web/drive.mjs --port "$debug_port" \
  --url "http://127.0.0.1:$http_port/index.html" --out "$out" | grep -v '^\[Log\]' | tee "$out/drive.log"
status=${PIPESTATUS[0]}
echo "wasm: $(stat -c %s build/web/apps/index.wasm) bytes, data: $(stat -c %s build/web/apps/index.data) bytes"
exit "$status"
