#!/usr/bin/env bash
# The bot plays while the game is killed (SIGKILL) at random moments. After
# every kill the preference database must pass PRAGMA integrity_check, the
# stored level must never go backwards, and the next start must resume from it.
#
#   scripts/kill-test.sh --kills N [--build DIR] [--max-delay SECONDS]
#
# DIR holds apps/huebox (default build/release, else build/test). Prints one
# summary line; exits non-zero on any corrupt database, regression or start
# that did not resume.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=100 build="" maxDelay=3
while [ $# -gt 0 ]; do
  case $1 in
    --kills) kills=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --max-delay) maxDelay=$2; shift 2 ;;
    *) echo "usage: $0 --kills N [--build DIR] [--max-delay SECONDS]" >&2; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  for candidate in build/release build/test; do
    [ -x "$candidate/apps/huebox" ] && { build=$candidate; break; }
  done
fi
exe="$build/apps/huebox"
[ -x "$exe" ] || { echo "no game at $exe: build it first (cmake --build --preset release)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: run scripts/setup.sh" >&2; exit 2; }

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1}
work=$(mktemp -d "${TMPDIR:-/tmp}/huebox-kill-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
data="$work/data"
db="$data/PlayerPrefs.sqlite"

stored_level() {
  [ -e "$db" ] || { echo 1; return; }
  local level
  level=$(sqlite3 -readonly "$db" "SELECT value FROM prefs WHERE key = 'level_id' AND type = 0;" 2>/dev/null || true)
  echo "${level:-1}"
}

corrupt=0 regressions=0 notResumed=0 killed=0 finished=0 rounds=1
previous=1
start=$(date +%s)
for ((i = 1; i <= kills; i++)); do
  events="$work/events-$i.jsonl"
  "$exe" --headless --autoplay --attempts 3 --data-dir "$data" --dump-events "$events" >/dev/null 2>"$work/stderr" &
  pid=$!
  sleep "$(awk -v max="$maxDelay" -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.3f", 0.2 + rand() * max }')"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  endedItself=0
  if [ "$status" = 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)) endedItself=1; fi

  check=ok
  [ -e "$db" ] && check=$(sqlite3 -readonly "$db" "PRAGMA integrity_check;" 2>&1 || true)  # none yet is no damage
  if [ "$check" != ok ]; then
    corrupt=$((corrupt + 1))
    echo "kill $i: the database fails its check: $check" >&2
  fi
  level=$(stored_level)
  if [ "$level" -lt "$previous" ]; then
    regressions=$((regressions + 1))
    echo "kill $i: the stored level went back from $previous to $level" >&2
  fi
  # The run started at the level stored before it (its first Game.Start event).
  first=$(grep -m1 -o '"event":"Game.Start"[^}]*"Level":[0-9]*' "$events" 2>/dev/null | grep -o '[0-9]*$' || true)
  if [ -n "$first" ] && [ "$first" != "$previous" ]; then
    notResumed=$((notResumed + 1))
    echo "kill $i: the run started at level $first, the stored level was $previous" >&2
  fi
  previous=$level
  rm -f "$events"
  if [ "$endedItself" = 1 ]; then
    # The bot reached the last level (or gave one up): the next round starts afresh.
    rounds=$((rounds + 1))
    rm -rf "$data"
    previous=1
  fi
done
echo "kill test: $kills runs ($killed killed, $finished ended by themselves) in $(( $(date +%s) - start )) s," \
  "$rounds rounds from level 1; corrupt databases: $corrupt; regressions: $regressions; starts not resumed: $notResumed"
[ $corrupt -eq 0 ] && [ $regressions -eq 0 ] && [ $notResumed -eq 0 ]
