#!/usr/bin/env bash
# Draws the game's screens (title, play, game over, settings, customize, in
# English and Chinese, and the house ads) through the engine's own frame on an
# offscreen GL context, the running game's title and game-over pages, the win
# moment, and a landscape, a narrow and a portrait window on levels 313 and 606, and
# writes them to docs/images/ (or to $1).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/images}"
mkdir -p "$out"
cmake --preset dev >/dev/null
cmake --build --preset dev -j6 --target test_game >/dev/null
# One process per group: each group's fixtures keep their own GL windows.
for filter in '*ScreensPictures*:*RunningGamePictures*' '*WindowShapes*' '*WinMomentPicture*'; do
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true \
    HUEBOX_ASSETS="$PWD/assets" XDG_DATA_HOME="$(mktemp -d)" HUEBOX_SCREENS_OUT="$(cd "$out" && pwd)" \
    build/dev/tests/test_game --gtest_filter="$filter" --gtest_brief=1
done
ls "$out"/screen-*.png "$out"/game-*.png
