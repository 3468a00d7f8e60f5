#!/usr/bin/env bash
# Installs what is missing, builds everything under ASan and UBSan and runs
# every test. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j "$(nproc)" "$@"
