/*
 * Adjust measures where two world points land in the viewport and moves the camera in proportion
 * to the error, so repeated calls converge. Settle loops Adjust to find the end position, then
 * LateUpdate eases the camera towards it and afterwards calls Adjust once a frame.
 */
#include "game/app/CameraAdjuster.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace huebox {

engine::Transform* CameraAdjuster::LookTarget() const {
  auto* object = lookTarget.Get();
  return object ? &object->GetTransform() : nullptr;
}

void CameraAdjuster::OnAwake() {
  lookTarget = engine::WeakRef<engine::SceneObject>(engine::SceneObject::Create("CameraLookTarget"));
  cam = engine::WeakRef<engine::Camera>(GetSceneObject().GetComponent<engine::Camera>());
  bottomPt = {0.5f, 0.5f, 0.0f};
}

void CameraAdjuster::OnStart() {
  auto* camera = cam.Get();
  multi = camera && camera->Aspect() > 0.5625f ? 4.5f : 8.0f;
}

void CameraAdjuster::OnRelease() {
  // The look target is a separate scene object created in OnAwake, so it is destroyed here unless
  // already gone.
  if (auto* object = lookTarget.Get()) engine::SceneObject::Destroy(object);
  MonoExtension::OnRelease();
}

void CameraAdjuster::Adjust() {
  auto* camera = cam.Get();
  auto* target = LookTarget();
  if (!camera || !target) return;
  engine::Transform& own = GetTransform();
  const glm::vec3 p = own.Position();
  const float a = camera->Aspect();
  const engine::Camera::ViewportProjection toViewport = camera->WorldToViewport();
  const glm::vec3 b = toViewport(bottomPt);
  const glm::vec3 t = toViewport(target->Position());
  // With speed 10, a target at viewport x 0.6 gives a step of +1 in x. At aspect 0.5 and multi 8
  // the goal for b.x is 0.0625, so 0.1 gives +0.375 in z.
  const glm::vec3 desired{p.x - (0.5f - t.x) * speed, p.y - (0.5f - t.y) * speed, p.z - (a / multi - b.x) * speed};
  glm::vec3 step = desired - p;
  const float length = glm::length(step);
  if (length > kMaxStep) step *= kMaxStep / length;
  // The step is taken along the camera's own axes.
  own.Translate(own.Rotation() * step);
}

void CameraAdjuster::LateUpdate() {
  if (pendingApproach >= 0.0f) {
    Settle(pendingApproach);
    pendingApproach = -1.0f;
  }
  if (approachLeft > 0.0f) {
    // Ease out from where the level placed the camera onto its framing.
    approachLeft = std::max(0.0f, approachLeft - engine::Time::DeltaTime());
    const float t = 1.0f - approachLeft / kApproachSeconds;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    GetTransform().SetPosition(approachFrom + (framedAt - approachFrom) * eased);
    // Adjust must not run during the ease, as both set the position.
    return;
  }
  Adjust();
}

void CameraAdjuster::Settle(float approach) {
  if (cam.Get() && cam.Get()->Aspect() > 0.0f) multi = cam.Get()->Aspect() > 0.5625f ? 4.5f : 8.0f;
  // The framing rule closes a few per cent of the gap each frame: run it to its end at once.
  engine::Transform& own = GetTransform();
  for (int i = 0; i < 2000; ++i) {
    const glm::vec3 before = own.Position();
    Adjust();
    // Also ends the loop at once when Adjust returns early for lack of a camera or target.
    if (glm::length(own.Position() - before) < 1e-4f) break;
  }
  framedAt = own.Position();
  approachFrom = framedAt - own.Rotation() * glm::vec3(0.0f, 0.0f, approach);
  own.SetPosition(approachFrom);
  approachLeft = kApproachSeconds;
}
}  // namespace huebox
