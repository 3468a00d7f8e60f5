// A keyframed curve of up to four components (a position, a rotation in
// degrees, a scale or a colour). Each key says how the value goes on to the
// next key: linearly, or held (stepped) until the next key's time.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class KeyInterpolation { Linear, Stepped };

struct AnimationKey {
  float time = 0.0f;
  glm::vec4 value{0.0f};
  KeyInterpolation interpolation = KeyInterpolation::Linear;
};

class AnimationCurve {
 public:
  // Keys are kept sorted by time.
  void AddKey(const AnimationKey& key);
  const std::vector<AnimationKey>& Keys() const { return keys; }
  bool Empty() const { return keys.empty(); }
  // Before the first key its value, after the last the last one's.
  glm::vec4 Evaluate(float time) const;

 private:
  std::vector<AnimationKey> keys;
};

}  // namespace engine
