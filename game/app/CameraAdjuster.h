// Frames the grid on the main camera: each frame it moves the camera along its
// own axes until its look target sits at the viewport centre and the world
// point (0.5, 0.5, 0) at viewport x = aspect / multi, so the grid's left side
// keeps a fixed share of the screen width whatever the screen's shape.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/WeakRef.h"
#include "engine/render/Camera.h"
#include "framework/core/MonoExtension.h"

namespace huebox {

class CameraAdjuster : public TamberGameFramework::MonoExtension {
 public:
  static constexpr float kMaxStep = 4.0f;

  engine::Transform* LookTarget() const;
  float Multi() const { return multi; }
  // One framing step (the per-frame work), public for tests.
  void Adjust();
  // Finds the framing at once and starts the camera `approach` world units
  // back along its view, from where it eases in over kApproachSeconds: a
  // short, smooth move instead of a flight from afar.
  void Settle(float approach);
  static constexpr float kApproachSeconds = 0.4f;
  // The same at its next frame, once the level has placed the camera and target.
  void SettleOnNextFrame(float approach) { pendingApproach = approach; }
  // The move in is over: the board stands where the player sees it.
  bool Framed() const { return approachLeft <= 0.0f && pendingApproach < 0.0f; }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnRelease() override;
  void LateUpdate() override;

 private:
  engine::WeakRef<engine::SceneObject> lookTarget;
  engine::WeakRef<engine::Camera> cam;
  float multi = 8.0f;
  float speed = 10.0f;
  glm::vec3 bottomPt{0.5f, 0.5f, 0.0f};
  glm::vec3 framedAt{0.0f}, approachFrom{0.0f};
  float approachLeft = 0.0f;  // seconds of the move in still to go
  float pendingApproach = -1.0f;  // a Settle asked for at the next frame (< 0: none)
};

}  // namespace huebox
