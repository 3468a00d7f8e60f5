// The engine's one shared, seedable random generator. The algorithm is
// xorshift128 (Marsaglia), seeded from a 32-bit seed by the MT19937
// initialisation recurrence, so a seed gives the same sequence on every
// platform. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::int32_t seed);
  // The next raw 32-bit value.
  static std::uint32_t NextUInt();
  // [0, 1] inclusive.
  static float Value();
  // Integers: [min, max) (min when max <= min). Floats: [min, max].
  static int Range(int min, int max);
  static float Range(float min, float max);
};

}  // namespace engine
