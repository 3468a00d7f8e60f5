// Frames the grid on the main camera: each frame it moves the camera along its
// own axes until its look target sits at the viewport centre and the world
// point (0.5, 0.5, 0) at viewport x = aspect / multi, so the grid's left side
// keeps a fixed share of the screen width whatever the screen's shape.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/WeakRef.h"
#include "engine/render/Camera.h"
#include "framework/core/MonoExtension.h"

namespace Huebox {

class CameraAdjuster : public TamberGameFramework::MonoExtension {
 public:
  static constexpr float kMaxStep = 4.0f;

  engine::Transform* LookTarget() const;
  float Multi() const { return multi; }
  // One framing step (the per-frame work), public for tests.
  void Adjust();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnRelease() override;
  void LateUpdate() override { Adjust(); }

 private:
  engine::WeakRef<engine::SceneObject> lookTarget;
  engine::WeakRef<engine::Camera> cam;
  float multi = 8.0f;
  float speed = 10.0f;
  glm::vec3 bottomPt{0.5f, 0.5f, 0.0f};
};

}  // namespace Huebox
