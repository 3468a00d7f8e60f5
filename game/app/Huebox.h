// The title cube of the game scene: it turns slowly about the up axis and
// changes to a random colour every 0.08 s.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "framework/core/MonoExtension.h"

namespace huebox {

class Huebox : public TamberGameFramework::MonoExtension {
 public:
  static constexpr float kDegreesPerSecond = 15.0f;
  static constexpr float kColorInterval = 0.08f;

  // An opaque colour whose red, green and blue are each uniform in [0, 1].
  static engine::Color RandomColor();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void Update() override;

 private:
  engine::Routine ColorChangeRoutine();

  engine::WeakRef<engine::Renderer> r;
};

}  // namespace huebox
