#!/usr/bin/env bash
# Builds the threaded paths under ThreadSanitizer (cmake --preset tsan) and runs
# the ad, service, network and log tests and a headless game with flaky ads.
# Exits non-zero on any report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset tsan "${launcher[@]}" >/dev/null
cmake --build --preset tsan -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target test_engine test_framework test_services huebox
export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy
ctest --preset tsan -j 2 "$@"
