// Makes a stage description from its name and a seed, deterministically: the
// same name and seed give the same stage on every machine. Difficulty grows
// with the stage's place in its series and is higher in the "Stage2_" series.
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

StageBudget BudgetFor(const StageName& stage);
StageSpec GenerateStage(const StageName& stage, std::uint64_t seed);

}  // namespace huebox::stagegen
