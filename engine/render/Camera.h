// A camera: where the scene is seen from and how it is projected. Several
// cameras draw each frame in order of Depth (cameras with a target texture
// first); a later camera that clears only depth draws over the earlier ones.
//
// Coordinates: viewport points are (0, 0) at the lower left and (1, 1) at the
// upper right of the camera's rect, with z the distance in world units in
// front of the camera; screen points are pixels of the render resolution (or
// of the target texture) from the lower left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  // The first enabled camera tagged "MainCamera", or null.
  static Camera* Main();
  // Enabled cameras of the current world, in the order they are drawn.
  static std::vector<Camera*> AllCameras();

  float FieldOfView() const { return fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return nearClip; }
  void SetNearClipPlane(float value) { nearClip = value; }
  float FarClipPlane() const { return farClip; }
  void SetFarClipPlane(float value) { farClip = value; }
  bool Orthographic() const { return orthographic; }
  void SetOrthographic(bool value) { orthographic = value; }
  float OrthographicSize() const { return orthographicSize; }  // half the view height
  void SetOrthographicSize(float value) { orthographicSize = value; }
  std::uint32_t CullingMask() const { return cullingMask; }
  void SetCullingMask(std::uint32_t value) { cullingMask = value; }
  float Depth() const { return depth; }
  void SetDepth(float value) { depth = value; }
  CameraClearFlags ClearFlags() const { return clearFlags; }
  void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
  const engine::Color& BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(const engine::Color& value) { backgroundColor = value; }
  // Normalised (x, y, width, height) of the target this camera covers.
  const glm::vec4& Rect() const { return rect; }
  void SetRect(const glm::vec4& value) { rect = value; }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> value) { targetTexture = std::move(value); }

  int PixelWidth() const;
  int PixelHeight() const;
  // Width / height of the pixel rect, unless set with SetAspect.
  float Aspect() const;
  void SetAspect(float value) { aspectOverride = value; }
  void ResetAspect() { aspectOverride = 0.0f; }

  glm::mat4 WorldToCameraMatrix() const;  // view space: +z forward, y up
  glm::mat4 ProjectionMatrix() const;     // to GL clip space
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // WorldToViewportPoint with the camera's matrices worked out once, for many
  // points at its present pose and shape (the same arithmetic, point by point).
  struct ViewportProjection {
    glm::mat4 worldToCamera;
    glm::mat4 projection;
    glm::vec3 operator()(const glm::vec3& world) const;
  };
  ViewportProjection WorldToViewport() const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;

  // Draws this camera now (also when it is disabled); nothing without GL.
  void Render();

  // "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize",
  // "depth", "clearFlags" ("Skybox", "SolidColor", "Depth", "Nothing"),
  // "backgroundColor", "rect" [x, y, w, h], "cullingMask" (number or list of layer names).
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::ivec2 TargetSize() const;
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  std::uint32_t cullingMask = Layers::kEverything;
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  std::shared_ptr<RenderTexture> targetTexture;
  float aspectOverride = 0.0f;
  bool registered = false;
  // The last matrices worked out and what they were worked out from, bit for
  // bit (the framing asks for them every frame, mostly unchanged).
  struct ViewInputs {
    float values[7];  // position, rotation
  };
  struct ProjectionInputs {
    float values[6];  // orthographic, orthographic size, field of view, aspect, near, far
  };
  mutable bool viewKnown = false;
  mutable ViewInputs viewInputs{};
  mutable glm::mat4 view{1.0f};
  mutable bool projectionKnown = false;
  mutable ProjectionInputs projectionInputs{};
  mutable glm::mat4 projection{1.0f};
};

}  // namespace engine
