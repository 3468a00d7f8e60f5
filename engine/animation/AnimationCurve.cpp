/*
 * Keeps keys sorted by time as they are added, so that Evaluate can find the two around a given
 * time by binary search. Outside the keys the nearest end value holds.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

void AnimationCurve::AddKey(const AnimationKey& key) {
  const auto at =
      std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const AnimationKey& k) { return t < k.time; });
  keys.insert(at, key);
}

glm::vec4 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a time strictly between the first and last key, so both neighbours
  // exist.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& a = *(next - 1);
  const AnimationKey& b = *next;
  if (a.interpolation == KeyInterpolation::Stepped || b.time <= a.time) return a.value;
  // From 0 at 1 s to 10 at 3 s, a time of 1.5 gives the factor 0.25 and the value 2.5.
  return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace engine
