/*
 * Mixes the session seed and a level number into one repeatable 32-bit seed for the shared
 * generator; without a session seed the generator is left as it is.
 */
#include "game/level/LevelSeed.h"

#include "engine/core/Random.h"

namespace huebox {
namespace {

std::optional<std::uint32_t> sessionSeed;

}  // namespace

void SetSessionSeed(std::optional<std::uint32_t> seed) { sessionSeed = seed; }

std::optional<std::int32_t> LevelSeed(int level) {
  // Tests presence, not value, so a session seed of 0 counts as set.
  if (!sessionSeed) return std::nullopt;
  // splitmix64's finaliser spreads neighbouring levels over unrelated seeds.
  std::uint64_t z = (std::uint64_t(*sessionSeed) << 32 | std::uint32_t(level)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return std::int32_t(std::uint32_t(z ^ (z >> 31)));
}

void SeedSharedGeneratorFor(int level) {
  if (const auto seed = LevelSeed(level)) engine::Random::InitState(*seed);
}

}  // namespace huebox
