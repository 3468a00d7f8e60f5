/*
 * Draws all values from one shared state, so results depend on the seed and on the order of calls
 * across the whole program.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

struct State {
  std::uint32_t x, y, z, w;
};

State Seeded(std::int32_t seed) {
  const std::uint32_t s0 = static_cast<std::uint32_t>(seed);
  const std::uint32_t s1 = 1812433253u * (s0 ^ (s0 >> 30)) + 1u;
  const std::uint32_t s2 = 1812433253u * (s1 ^ (s1 >> 30)) + 2u;
  const std::uint32_t s3 = 1812433253u * (s2 ^ (s2 >> 30)) + 3u;
  State state{s0, s1, s2, s3};
  if ((state.x | state.y | state.z | state.w) == 0) state.w = 1;  // xorshift must not be all zero
  return state;
}

State& Current() {
  // Until InitState is called, the sequence is that of seed 0.
  static State state = Seeded(0);
  return state;
}

}  // namespace

void Random::InitState(std::int32_t seed) { Current() = Seeded(seed); }

std::uint32_t Random::NextUInt() {
  State& s = Current();
  std::uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

float Random::Value() { return float(double(NextUInt()) / 4294967295.0); }

int Random::Range(int min, int max) {
  // An empty range takes no draw and leaves the sequence where it was.
  if (max <= min) return min;
  // Widened to 64 bits because the distance between two ints can exceed an int. For Range(3, 7)
  // the span is 4, and a draw of 10 gives 3 + 2 = 5.
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  return int(std::int64_t(min) + std::int64_t(NextUInt() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
