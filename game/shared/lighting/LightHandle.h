// A light of the lighting layer as an actor keeps it from frame to frame:
// the layer (weakly), the record and the record's generation when it was
// handed out. The layer recycles records, so a handle whose light was
// removed reads as empty instead of reaching the light someone else got.
#pragma once

#include <cstdint>

#include "engine/core/WeakRef.h"
#include "game/shared/lighting/LightSource.h"
#include "game/shared/lighting/LightingLayer.h"

namespace TamberGameFramework {

class LightHandle {
 public:
  LightHandle() = default;
  LightHandle(LightingLayer* layer, LightSource* light)
      : layer(layer), light(light), generation(light ? light->Generation : 0) {}

  LightSource* Get() const { return layer && light && light->Generation == generation ? light : nullptr; }
  LightingLayer* Layer() const { return Get() ? layer.Get() : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  engine::WeakRef<LightingLayer> layer;
  LightSource* light = nullptr;
  std::uint32_t generation = 0;
};

}  // namespace TamberGameFramework
