#!/usr/bin/env bash
# Builds the fuzz targets (cmake --preset fuzz: clang-14, libFuzzer, ASan and
# UBSan) and fuzzes each one for the given time, starting from its seed corpus
# and regression inputs. Prints executions and crashes per target; exits
# non-zero when any target crashed. Crash inputs are kept under
# build/fuzz/artifacts/<target>/.
#
#   scripts/fuzz.sh --minutes N [--targets stage,scene,...] [--jobs J]
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."

minutes=1 targets="" jobs=1
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --targets) targets=${2//,/ }; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: $0 --minutes N [--targets a,b] [--jobs J]" >&2; exit 2 ;;
  esac
done
all=$(sed -n 's/^set(HUEBOX_FUZZ_TARGETS \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt)
targets=${targets:-$all}

scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz --target fuzz_all -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))"

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true HUEBOX_ASSETS="$PWD/assets"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
report=build/fuzz/report.txt
printf '%-10s %12s %10s %8s\n' target executions "exec/s" crashes >"$report"
failed=0
for name in $targets; do
  work=build/fuzz/work/$name artifacts=build/fuzz/artifacts/$name
  rm -rf "$work"
  mkdir -p "$work" "$artifacts"
  before=$(find "$artifacts" -type f | wc -l)
  log=build/fuzz/$name.log
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
  inputs=()
  for dir in tests/fuzz/corpus/"$name" tests/fuzz/regressions/"$name"; do
    [ -d "$dir" ] && inputs+=("../../$dir")  # a target may have no regression inputs yet
  done
  (cd build/fuzz && tests/fuzz/fuzz_"$name" "../../$work" "${inputs[@]}" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -timeout=10 "${parallel[@]}" -artifact_prefix="../../$artifacts/" >"../../$log" 2>&1) || true
  runs=$(awk '/stat::number_of_executed_units/ { s += $2 } END { print s + 0 }' "$log" build/fuzz/fuzz-*.log)
  crashes=$(( $(find "$artifacts" -type f | wc -l) - before ))
  printf '%-10s %12s %10s %8s\n' "$name" "$runs" "$(( runs / (seconds > 0 ? seconds : 1) ))" "$crashes" >>"$report"
  [ "$crashes" -eq 0 ] || failed=1
  rm -f build/fuzz/fuzz-*.log
done
cat "$report"
exit $failed
