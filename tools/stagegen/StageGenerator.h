// Makes a stage description from its name and a seed, deterministically: the
// same name and seed give the same stage on every machine. Difficulty grows
// with the stage's place in its series and is higher in the "Stage2_" series.
// A stage's ease moves it down (or, negative, up) from there in steps, as the
// difficulty runs tuned it to its place in the level list.
#pragma once

#include <cstdint>

#include "tools/stagegen/StageNames.h"
#include "tools/stagegen/StageSpec.h"

namespace huebox::stagegen {

// How much a stage holds, before placement may fall short on a crowded grid.
struct StageBudget {
  int enemies = 0;
  int obstacles = 0;
  float speedMin = 0.0f;  // patrol speeds, cells per second
  float speedMax = 0.0f;
  int longestLeg = 0;
};

// Each step of ease takes one enemy and one obstacle away (a stage keeps at
// least one enemy), slows patrols and shortens their legs; a "Stage2_" stage
// keeps at least as many enemies as its first series has at the same place.
constexpr int kMinEase = -3;
constexpr int kMaxEase = 6;

StageBudget BudgetFor(const StageName& stage, int ease = 0);
StageSpec GenerateStage(const StageName& stage, std::uint64_t seed, int ease = 0);

}  // namespace huebox::stagegen
