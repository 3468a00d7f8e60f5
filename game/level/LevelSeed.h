// The shared generator's seed for each level. Once a session seed is set,
// every level, and every attempt at it, begins with the generator seeded
// from that seed and the level's ID, so a level plays the same whichever
// levels the same game process played before it.
#pragma once

#include <cstdint>
#include <optional>

namespace huebox {

void SetSessionSeed(std::optional<std::uint32_t> seed);
// The generator's seed for a level under the session seed; none without one.
std::optional<std::int32_t> LevelSeed(int level);
// Seeds the shared generator for the level when a session seed is set.
void SeedSharedGeneratorFor(int level);

}  // namespace huebox
