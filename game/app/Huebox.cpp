/*
 * Turns the cube a little each frame while a routine, started once, recolours its material on a
 * timer. The two run independently; the renderer is looked up at wake-up, before the routine needs
 * it.
 */
#include "game/app/Huebox.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace huebox {

engine::Color Huebox::RandomColor() {
  const float red = engine::Random::Value();
  const float green = engine::Random::Value();
  const float blue = engine::Random::Value();
  return {red, green, blue, 1.0f};
}

void Huebox::OnAwake() { r = engine::WeakRef<engine::Renderer>(GetSceneObject().GetComponent<engine::Renderer>()); }

void Huebox::OnStart() { StartRoutine(ColorChangeRoutine(), "ColorChangeRoutine"); }

void Huebox::Update() {
  // About its own up axis: the turn is applied after its orientation.
  engine::Transform& node = GetTransform();
  // Scaling by the frame time keeps the speed equal at any frame rate: a 0.02 s frame turns 0.3
  // degrees.
  const float degrees = kDegreesPerSecond * engine::Time::DeltaTime();
  node.SetLocalRotation(node.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

engine::Routine Huebox::ColorChangeRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds{kColorInterval};
    // Checked again after each wait, because the renderer may be gone by then; the loop then goes
    // on without recolouring.
    if (engine::Renderer* renderer = r.Get()) {
      if (auto material = renderer->GetMaterial()) material->SetColor(RandomColor());
    }
  }
}

}  // namespace huebox
