// One light of the lighting layer: which node it follows, how large and how
// bright its hole in the darkness is, and flags that let the layer skip it.
#pragma once

#include <cstdint>

namespace engine {
class Transform;
}

namespace TamberGameFramework {

class LightingLayer;

class LightSource {
 public:
  float Radius = 0.0f;
  float Lightness = 0.0f;
  engine::Transform* Node = nullptr;
  LightingLayer* Parent = nullptr;
  std::int32_t Flag = 0;
  // Counts the removals of this record, which the layer hands out again.
  std::uint32_t Generation = 0;
};

}  // namespace TamberGameFramework
