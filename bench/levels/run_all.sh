#!/bin/sh
# The whole run: every level played by the bot, two game processes at a time
# pinned to two cores, with the difficulty table; prints the elapsed time.
#   bench/levels/run_all.sh [BUILD_DIR] [extra huebox-levels options]
set -e
build=${1:-build/release}
[ $# -gt 0 ] && shift
start=$(date +%s.%N)
status=0
taskset -c 0,1 "$build/apps/huebox-levels" --jobs 2 --table "$@" || status=$?
end=$(date +%s.%N)
echo "elapsed: $(echo "$end - $start" | bc) s"
exit $status
