#!/usr/bin/env bash
# A headless game wins a hand-made stage in place of level 1 against a local
# huebox-server; the server's top list then holds the level won.
# Usage: WinsAgainstLeaderboardServer.sh HUEBOX HUEBOX_SERVER ASSETS STAGE WORK
set -euo pipefail
game=$1 server=$2 assets=$3 stage=$4 work=$5
rm -rf "$work"
mkdir -p "$work/assets/StageConfigs"
for entry in "$assets"/*; do
  [ "$(basename "$entry")" = StageConfigs ] || ln -s "$entry" "$work/assets/"
done
cp "$stage" "$work/assets/StageConfigs/Stage_1111_1.json"

"$server" --db "$work/board.db" --port 0 > "$work/server.out" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
port=""
for _ in $(seq 1 300); do
  port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$port" ] && break
  kill -0 $server_pid 2>/dev/null || { cat "$work/server.out"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start"; exit 1; }

# Headless frames run unthrottled; enough of them that the answers arrive however busy the machine.
USER=winner "$game" --headless --frames 40000 --assets "$work/assets" --data-dir "$work/data" \
  --swipes left,up,right,down --leaderboard-server "http://127.0.0.1:$port" > "$work/game.log" 2>&1
kill $server_pid
wait $server_pid 2>/dev/null || true
trap - EXIT

top=$("$server" --db "$work/board.db" --print-top 10)
echo "top: $top"
grep -q '"level":1,"name":"winner",.*"rank":1}' <<< "$top" || { grep -i "http\|leaderboard" "$work/game.log" | tail -20; exit 1; }
