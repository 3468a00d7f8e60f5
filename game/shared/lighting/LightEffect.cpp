/*
 * Swings a light's radius with an endless tween around the value it had at start. The light and
 * the scales must be set before OnStart, which captures the radius and builds the tween from them.
 */
#include "game/shared/lighting/LightEffect.h"

#include "engine/tween/Tweens.h"

namespace TamberGameFramework {

void LightEffect::OnStart() {
  if (!targetLight) return;
  cachedLightRadius = targetLight->Radius;
  cachedLightness = targetLight->Lightness;
}

void LightEffectBreath::Set(float fromScale, float toScale, float duration) {
  from = fromScale;
  to = toScale;
  time = duration;
}

void LightEffectBreath::OnStart() {
  LightEffect::OnStart();
  scale = from;
  // Applied at once: a radius of 4 with a from of 0.5 starts at 2.
  if (targetLight) targetLight->Radius = cachedLightRadius * from;
  tween = engine::Tweens::FromTo(scale, to, time,
                                 [this](float value) {
                                   scale = value;
                                   // RemoveLight clears the light while this component still
                                   // awaits destruction, so each step checks it.
                                   if (targetLight) targetLight->Radius = cachedLightRadius * scale;
                                 })
              .SetEase(engine::kDefaultEase)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetLink(&GetSceneObject());
}

void LightEffectBreath::OnRelease() {
  // The callback captures this component, so the tween must stop before it goes.
  tween.Kill();
  MonoExtension::OnRelease();
}

}  // namespace TamberGameFramework
