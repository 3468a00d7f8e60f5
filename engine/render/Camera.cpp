// Camera projection between world, viewport and screen, and registration.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Matching is exact and case-sensitive; an unlisted name gives nullopt, so that Deserialize can
// warn and keep the flags it had.
std::optional<CameraClearFlags> ClearFlagsFromName(const std::string& name) {
  if (name == "Skybox") return CameraClearFlags::Skybox;
  if (name == "SolidColor" || name == "Color") return CameraClearFlags::SolidColor;
  if (name == "Depth") return CameraClearFlags::Depth;
  if (name == "Nothing") return CameraClearFlags::Nothing;
  return std::nullopt;
}

}  // namespace

// Searches the render system's cameras on each call and takes the first one tagged "MainCamera".
// Null means no world, no render system or no tagged camera, so callers must check.
Camera* Camera::Main() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  RenderSystem* system = world->GetSystem<RenderSystem>();
  if (!system) return nullptr;
  for (Camera* camera : system->Cameras()) {
    if (camera->GetSceneObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  World* world = World::CurrentOrNull();
  RenderSystem* system = world ? world->GetSystem<RenderSystem>() : nullptr;
  return system ? system->CamerasInOrder() : std::vector<Camera*>{};
}

// The limits keep the tangent of half the angle above zero and finite; both ProjectionMatrix and
// ViewportToWorldPoint depend on it.
void Camera::SetFieldOfView(float degrees) { fieldOfView = std::clamp(degrees, 0.00001f, 179.0f); }

glm::ivec2 Camera::TargetSize() const {
  if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
  return {Screen::Width(), Screen::Height()};
}

// rect.z is a fraction of the target's width: 0.5 of 720 gives 360. The minimum of 1 keeps Aspect
// and ScreenToViewportPoint from dividing by zero when the rect is empty.
int Camera::PixelWidth() const { return std::max(1, int(std::lround(float(TargetSize().x) * rect.z))); }

int Camera::PixelHeight() const { return std::max(1, int(std::lround(float(TargetSize().y) * rect.w))); }

float Camera::Aspect() const {
  if (aspectOverride > 0.0f) return aspectOverride;
  return float(PixelWidth()) / float(PixelHeight());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  const glm::vec3 position = t.Position();
  const glm::quat rotation = t.Rotation();
  const ViewInputs inputs{{position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}};
  // The position and rotation serve as the cache key, so a moved camera needs no notification. The
  // comparison is by bytes: 0 against -0 merely costs a rebuild.
  if (viewKnown && std::memcmp(&inputs, &viewInputs, sizeof inputs) == 0) return view;
  // Built from position and rotation alone, so the transform's scale never stretches the view.
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  view = glm::inverse(cameraToWorld);
  viewInputs = inputs;
  viewKnown = true;
  return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  // The aspect is part of the key, so a resized window or another target texture rebuilds the
  // matrix on the next call.
  const ProjectionInputs inputs{
      {orthographic ? 1.0f : 0.0f, orthographicSize, fieldOfView, aspect, nearClip, farClip}};
  if (projectionKnown && std::memcmp(&inputs, &projectionInputs, sizeof inputs) == 0) return projection;
  if (orthographic) {
    // orthographicSize is half the visible height: 5 with an aspect of 0.5 shows 10 units by 5.
    const float h = orthographicSize, w = orthographicSize * aspect;
    projection = glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  } else {
    projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
  }
  projectionInputs = inputs;
  projectionKnown = true;
  return projection;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const { return WorldToViewport()(world); }

// Fetches both matrices once, so a caller with many points can apply the result to each without
// repeating the cache checks.
Camera::ViewportProjection Camera::WorldToViewport() const { return {WorldToCameraMatrix(), ProjectionMatrix()}; }

// The returned z is the distance along the camera's forward axis, not a clip depth. It is negative
// behind the camera, where a perspective x and y come out mirrored, so check z before using them.
glm::vec3 Camera::ViewportProjection::operator()(const glm::vec3& world) const {
  const glm::vec4 view = worldToCamera * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection * view;
  // In perspective, w equals the view-space z, so a point in the camera's own plane has no
  // projection; it is reported at the viewport's centre.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

// Undoes WorldToViewportPoint by hand, because z is a distance rather than a clip depth. With a
// field of view of 90, an aspect of 1 and viewport (1, 0.5, 10), ndc is (1, 0) and the view-space
// point is (10, 0, 10).
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
  glm::vec3 view;
  if (orthographic) {
    view = {ndc.x * orthographicSize * Aspect(), ndc.y * orthographicSize, viewport.z};
  } else {
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    view = {ndc.x * halfHeight * Aspect() * viewport.z, ndc.y * halfHeight * viewport.z, viewport.z};
  }
  return glm::vec3(glm::inverse(WorldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

// Uses the same offset and pixel size as ScreenToViewportPoint, so the two undo each other; change
// them together. On a 720-wide target with rect x and width both 0.5, viewport x 0.5 lands at 360
// + 180 = 540.
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::ivec2 size = TargetSize();
  return {rect.x * float(size.x) + viewport.x * float(PixelWidth()),
          rect.y * float(size.y) + viewport.y * float(PixelHeight()), viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::ivec2 size = TargetSize();
  return {(screen.x - rect.x * float(size.x)) / float(PixelWidth()),
          (screen.y - rect.y * float(size.y)) / float(PixelHeight()), screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Two depths one unit apart give the direction in both projections: parallel rays in orthographic,
// spreading ones in perspective. The ray starts on the near plane, not at the camera's position.
Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClip});
  const glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClip + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() { GetSceneObject().GetWorld().GetOrAddSystem<RenderSystem>().RenderCamera(*this); }

void Camera::OnEnable() {
  GetSceneObject().GetWorld().GetOrAddSystem<RenderSystem>().Add(this);
  registered = true;
}

void Camera::OnDisable() {
  // Makes a disable without a matching enable, or a second one, do nothing.
  if (!registered) return;
  registered = false;
  if (auto* system = GetSceneObject().GetWorld().GetSystem<RenderSystem>()) system->Remove(this);
}

// Absent keys keep their present values, so partial data can be applied over a configured camera.
// Only the field of view passes through its setter and is clamped.
void Camera::Deserialize(const nlohmann::json& p) {
  if (p.contains("fieldOfView")) SetFieldOfView(p["fieldOfView"].get<float>());
  nearClip = p.value("nearClipPlane", nearClip);
  farClip = p.value("farClipPlane", farClip);
  orthographic = p.value("orthographic", orthographic);
  orthographicSize = p.value("orthographicSize", orthographicSize);
  depth = p.value("depth", depth);
  if (const auto it = p.find("clearFlags"); it != p.end() && it->is_string()) {
    if (const auto flags = ClearFlagsFromName(it->get<std::string>())) {
      clearFlags = *flags;
    } else {
      Debug::LogWarning(fmt::format("Camera: unknown clear flags '{}'", it->get<std::string>()));
    }
  }
  if (p.contains("backgroundColor")) backgroundColor = ColorFromJson(p["backgroundColor"], backgroundColor);
  if (const auto it = p.find("rect"); it != p.end() && it->is_array() && it->size() == 4) {
    rect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
  }
  if (const auto it = p.find("cullingMask"); it != p.end()) {
    if (it->is_number_integer()) {
      // Read as 64 bits and then narrowed, so -1 and 4294967295 both set all 32 layer bits.
      cullingMask = std::uint32_t(it->get<std::int64_t>());
    } else if (it->is_array()) {
      // A list replaces the mask instead of adding to it; an empty list leaves no layer set.
      cullingMask = 0;
      for (const auto& name : *it) {
        const int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) {
          Debug::LogWarning(fmt::format("Camera: the culling mask names an unknown layer {}", name.dump()));
        }
        cullingMask |= Layers::MaskOf(layer);
      }
    }
  }
}

}  // namespace engine
