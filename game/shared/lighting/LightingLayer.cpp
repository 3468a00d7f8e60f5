/*
 * Turns the active lights into shader data for a darkness sprite. ChangeSize derives the scales
 * and the origin from the sprite, and LateUpdate uses them to convert each light's position into
 * the material's table. Light records are pooled: removal queues a record for reuse and raises its
 * generation, which empties old handles. Switch fades the whole sprite in or out through a
 * routine.
 */
#include "game/shared/lighting/LightingLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/shared/lighting/LightEffectBreath.h"

namespace TamberGameFramework {

namespace {

// One check shared by every layer, and empty until the application sets it.
std::function<bool()>& LowQualityCheck() {
  static std::function<bool()> check;
  return check;
}

}  // namespace

void LightingLayer::SetLowQualityCheck(std::function<bool()> check) { LowQualityCheck() = std::move(check); }

void LightingLayer::Deserialize(const nlohmann::json& properties) {
  MonoExtension::Deserialize(properties);
  if (auto it = properties.find("targetCamera"); it != properties.end() && it->is_string())
    targetCameraPath = it->get<std::string>();
}

void LightingLayer::OnAwake() {
  isOn = true;
  auto* sprite = GetSceneObject().GetComponent<engine::SpriteRenderer>();
  if (!sprite) {
    engine::Debug::LogWarning("#LightingLayer::OnAwake, no sprite renderer on " + GetSceneObject().Name());
    // Without a sprite the material is never set, so LateUpdate does nothing until the component
    // is gone.
    engine::SceneObject::Destroy(this);
    return;
  }
  spriteRenderer = engine::WeakRef<engine::SpriteRenderer>(sprite);
  if (!targetCamera && !targetCameraPath.empty()) {
    if (auto* object = engine::SceneObject::Find(targetCameraPath))
      targetCamera = engine::WeakRef<engine::Camera>(object->GetComponent<engine::Camera>());
  }
  // Reapplies the sprite's own size, because this call also fetches the material and computes the
  // scales.
  ChangeSize(sprite->Size().x, sprite->Size().y);
}

void LightingLayer::OnBecameEnable() {
  if (auto* sprite = spriteRenderer.Get()) ChangeSize(sprite->Size().x, sprite->Size().y);
}

void LightingLayer::ChangeSize(float width, float height) {
  auto* sprite = spriteRenderer.Get();
  // The size is used as a divisor below, so zero or negative sizes are refused and the previous
  // values stay.
  if (!sprite || width <= 0.0f || height <= 0.0f) return;
  sprite->SetSize({width, height});
  // Holds the inverse of the size: a sprite of 20 by 10 gives 0.05 and 0.1, with a whRate of 2.
  textureSize = {1.0f / width, 1.0f / height};
  m = sprite->GetMaterial();
  whRate = width / height;
  m->SetFloat("_WHRate", whRate);
  const glm::vec3 p = GetTransform().Position();
  // Taken from the present position and kept until the next ChangeSize, so a layer that is moved
  // needs that call again.
  origin = {p.x - width * 0.5f, p.y - height * 0.5f};
  lightCountDirty = true;
}

void LightingLayer::ResetLight() {
  isOn = true;
  // A fade still running would overwrite the full alpha on its next step.
  fade.Stop();
  SetAlpha(1.0f);
}

void LightingLayer::SetAlpha(float alpha) {
  if (auto* sprite = spriteRenderer.Get()) sprite->SetColor(sprite->GetColor().WithAlpha(alpha));
}

void LightingLayer::SetMaxLights(std::int32_t max) {
  // Never above 64, the length of lightInfos. Lowering the limit removes no lights; it only makes
  // AddLightOn refuse new ones.
  maxLights = std::min(max, MAX_LIGHTS);
  lightCountDirty = true;
}

void LightingLayer::ChangeLightColor(const engine::Color& color) {
  if (m) m->SetColor("_LightColor", color);
}

LightSource* LightingLayer::AddLightOn(engine::Transform* trans, float radius, std::int32_t flag, float lightness) {
  if (std::int32_t(activeLights.size()) >= maxLights) return nullptr;
  LightSource* light = nullptr;
  if (!cachedLightSources.empty()) {
    // The record that was removed longest ago is reused first. Its generation is left alone, since
    // old handles compare against it.
    light = cachedLightSources.front();
    cachedLightSources.erase(cachedLightSources.begin());
  } else {
    records.push_back(std::make_unique<LightSource>());
    // Records are allocated one by one, so these raw pointers stay valid when the vector grows.
    light = records.back().get();
  }
  light->Radius = radius;
  light->Lightness = lightness;
  light->Node = trans;
  light->Parent = this;
  light->Flag = flag;
  activeLights.push_back(light);
  lightCountDirty = true;
  return light;
}

void LightingLayer::RemoveLight(LightSource* light) {
  if (!light) return;
  if (light->Node) {
    // Removed at the end of the frame (this may run inside the object's own
    // deactivation); until then the effects no longer touch the record.
    for (auto* breath : light->Node->GetSceneObject().GetComponents<LightEffectBreath>()) {
      breath->SetLightSource(nullptr);
      engine::SceneObject::Destroy(breath);
    }
  }
  activeLights.erase(std::remove(activeLights.begin(), activeLights.end(), light), activeLights.end());
  // Removing a light twice must not queue its record twice, or two later callers would share it.
  if (std::find(cachedLightSources.begin(), cachedLightSources.end(), light) == cachedLightSources.end())
    cachedLightSources.push_back(light);
  // Cleared only now, because the loop above still needs the node to find the effects.
  light->Node = nullptr;
  ++light->Generation;
  lightCountDirty = true;
}

void LightingLayer::LateUpdate() {
  if (!m) return;
  engine::Camera* main = engine::Camera::Main();
  engine::Camera* target = targetCamera.Get();
  // The overlay plane's distance in front of its camera, for unprojecting.
  float planeDepth = 0.0f;
  if (target) {
    const engine::Transform& ct = target->GetTransform();
    planeDepth = glm::dot(GetTransform().Position() - ct.Position(), ct.Forward());
  }
  // Projects a world point through the main camera to the screen and back through the overlay's
  // camera onto the sprite's plane, so a hole lies where the light is seen. If either camera is
  // missing, world x and y are used directly.
  auto toOverlay = [&](const glm::vec3& world) -> glm::vec2 {
    if (!main || !target) return {world.x, world.y};
    glm::vec3 screen = main->WorldToScreenPoint(world);
    screen.z = planeDepth;
    const glm::vec3 p = target->ScreenToWorldPoint(screen);
    return {p.x, p.y};
  };
  int written = 0;
  for (LightSource* light : activeLights) {
    // Any shared bit skips the light: a mask of 6 hides flags 2 and 4 but not 1. A light with flag
    // 0 is always drawn.
    if (ignoreFlags > 0 && (ignoreFlags & light->Flag) > 0) continue;
    if (!light->Node || written >= MAX_LIGHTS) continue;
    const glm::vec2 p = toOverlay(light->Node->Position());
    // Both axes end up in sprite widths. On a 20 by 10 sprite centred at the origin, a light at
    // (5, 0) gives x = 15 * 0.05 = 0.75 and y = 5 * 0.1 / 2 = 0.25.
    lightInfos[std::size_t(written)] = {(p.x - origin.x) * textureSize.x, (p.y - origin.y) * textureSize.y / whRate,
                                        light->Radius, light->Lightness};
    ++written;
  }
  // Radii are in scene units: tell the shader how many sprite widths one unit
  // at the level's depth covers on the overlay.
  const glm::vec2 a = toOverlay({0.0f, 0.0f, 2.0f});
  const glm::vec2 b = toOverlay({1.0f, 0.0f, 2.0f});
  // If one scene unit spans one overlay unit on a sprite 20 wide, the scale is 0.05 and a radius
  // of 3 covers 0.15 of the width.
  m->SetFloat("_RadiusScale", glm::length(b - a) * textureSize.x);
  if (lightCountDirty) {
    lightCountDirty = false;
    m->SetInt("_LightCount", written);
  }
  m->SetVectorArray("_LightInfo", std::vector<glm::vec4>(lightInfos.begin(), lightInfos.end()));
}

void LightingLayer::Switch(bool on, float duration) {
  if (on == isOn || !GetSceneObject().ActiveInHierarchy()) return;
  // The first test covers a check that was never set, since calling an empty std::function throws.
  // When the check answers yes, isOn and the alpha stay as they are.
  if (LowQualityCheck() && LowQualityCheck()()) return;
  fade.Stop();
  fade = StartRoutine(Switch_Co(duration), "Switch_Co");
}

engine::Routine LightingLayer::Switch_Co(float duration) {
  float elapsed = 0.0f;
  auto* sprite = spriteRenderer.Get();
  // Starting from the current alpha lets a fade that interrupts another continue without a jump.
  const float start = sprite ? sprite->GetColor().a : 1.0f;
  const float target = isOn ? 0.0f : 1.0f;
  isOn = !isOn;
  while (elapsed < duration) {
    elapsed += engine::Time::DeltaTime();
    // Going from 1 to 0 over 0.5 seconds, the alpha after 0.2 seconds is 0.6. The clamp makes the
    // last step land exactly on the target.
    SetAlpha(start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (target - start));
    co_await engine::WaitForEndOfFrame{};
  }
}

}  // namespace TamberGameFramework
