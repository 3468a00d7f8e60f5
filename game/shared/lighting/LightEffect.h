// Base of the components that animate one light of the lighting layer: it
// remembers the light's radius and lightness when it starts.
#pragma once

#include "engine/tween/Tween.h"
#include "framework/core/MonoExtension.h"
#include "game/shared/lighting/LightSource.h"

namespace TamberGameFramework {

class LightEffect : public MonoExtension {
 public:
  void SetLightSource(LightSource* light) { targetLight = light; }
  LightSource* TargetLight() const { return targetLight; }

 protected:
  void OnStart() override;

  LightSource* targetLight = nullptr;
  float cachedLightRadius = 0.0f;
  float cachedLightness = 0.0f;
};

// Makes a light breathe: its radius swings between from and to times its
// starting radius, time seconds each way, for ever.
class LightEffectBreath : public LightEffect {
 public:
  void Set(float fromScale, float toScale, float duration);
  float Scale() const { return scale; }

 protected:
  void OnStart() override;
  void OnRelease() override;

 private:
  float from = 1.0f;
  float to = 1.0f;
  float time = 1.0f;
  engine::Tween tween;
  float scale = 1.0f;
};

}  // namespace TamberGameFramework
