#!/usr/bin/env bash
# The leaderboard server's load figures for both stores, on two cores (Redis too): a
# release build of the load generator, a private Redis on a free port.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target bench_leaderboard >/dev/null
bench=build/release/bench/leaderboard/bench_leaderboard
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
taskset -c 0,1 redis-server --port "$port" --bind 127.0.0.1 --save '' --appendonly no --daemonize no --loglevel warning >/dev/null 2>&1 &
redis_pid=$!
trap 'kill $redis_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.05; done
echo "== embedded store (SQLite)"
taskset -c 0,1 "$bench" --store sqlite "$@"
echo "== Redis"
taskset -c 0,1 "$bench" --store redis --redis "127.0.0.1:$port" --posts 150000 --reads 40000 "$@"
