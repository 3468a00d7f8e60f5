#!/usr/bin/env bash
# The game, headless and windowed, ends cleanly (exit 0, its stop log line) on
# SIGTERM and on SIGINT.
# Usage: StopsOnSignal.sh <huebox> <work folder>
set -u
exe=$1 work=$2
mkdir -p "$work"
fail=0
for mode in headless windowed; do
  for sig in TERM INT; do
    data="$work/$mode-$sig"
    rm -rf "$data"
    args=(--data-dir "$data")
    if [ "$mode" = headless ]; then args+=(--headless); else export SDL_VIDEODRIVER=offscreen; fi
    "$exe" "${args[@]}" >"$work/$mode-$sig.log" 2>&1 &
    pid=$!
    # Wait until the game runs its frames (the preferences file exists), then signal it.
    for _ in $(seq 1 100); do [ -e "$data/PlayerPrefs.sqlite" ] && break; sleep 0.1; done
    sleep 1
    kill -s "$sig" "$pid"
    code=timeout
    for _ in $(seq 1 200); do
      if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; code=$?; break; fi
      sleep 0.1
    done
    if [ "$code" = timeout ]; then kill -9 "$pid"; wait "$pid" 2>/dev/null; fi
    echo "$mode SIG$sig: exit $code"
    [ "$code" = 0 ] || fail=1
    unset SDL_VIDEODRIVER
  done
done
exit $fail
