// The frame's drawing: registries, batching, shadows, cameras, and the null backend.
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/GlUiRenderer.h"
#include "engine/ui/UIStage.h"

namespace engine {

// Keeps the world's enabled renderers, cameras and lights, and turns them into a frame: OnRender
// resets the statistics, draws shadows, cameras, UI and immediate-mode tools in that order, and
// closes the frame with the bar colour. The lists hold plain pointers, so a component must remove
// itself before it is destroyed. A null backend makes the drawing calls return early, while the
// registries and CollectBatches go on working.
RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
  if (backend) {
    // The owner should have detached while the context was current; if it did
    // not, the GL names are abandoned rather than deleted without a context.
    Debug::LogWarning("RenderSystem destroyed with GL still attached. Forgot to call DetachGl()?");
    backend.release();
    uiRenderer.release();
    imguiLayer.Abandon();
  }
  // Renderers may outlive the system; with the link cleared, their OnDisable does not call Remove
  // on a destroyed object.
  for (Renderer* r : renderers) r->registeredWith = nullptr;
}

bool RenderSystem::AttachGl(const GlSurface& surface) {
  auto created = GlBackend::Create(surface);
  // On failure nothing has been assigned yet, so the system stays as it was and the game can go on
  // without drawing.
  if (!created) {
    Debug::LogError(fmt::format("The renderer could not start on GL: {}", created.error()));
    return false;
  }
  backend = std::move(*created);
  uiRenderer = std::make_unique<ui::GlUiRenderer>();
  imguiLayer.AttachGl(surface.gles);  // without it the frame is drawn all the same
  return true;
}

void RenderSystem::DetachGl() {
  // Torn down in the reverse order of AttachGl, while the context can still delete the GL objects.
  imguiLayer.Detach();
  uiRenderer.reset();
  backend.reset();
}

std::string RenderSystem::GraphicsDeviceName() const { return backend ? backend->DeviceName() : "Null Device"; }

std::string RenderSystem::GraphicsDeviceVendor() const { return backend ? backend->DeviceVendor() : ""; }

int RenderSystem::GraphicsMemoryMb() const { return backend ? backend->GraphicsMemoryMb() : 0; }

// --- registries ---

void RenderSystem::Add(Renderer* renderer) {
  // The back pointer makes the check for duplicates cheap; cameras and lights, being few, are
  // searched for instead.
  if (renderer->registeredWith == this) return;
  renderer->registeredWith = this;
  // A renderer that is disabled and enabled again gets a new, higher number. BaseItem copies it
  // into the draw items as their order.
  renderer->registrationOrder = nextOrder++;
  renderers.push_back(renderer);
}

void RenderSystem::Remove(Renderer* renderer) {
  if (renderer->registeredWith != this) return;
  renderer->registeredWith = nullptr;
  std::erase(renderers, renderer);
}

void RenderSystem::Add(Camera* camera) {
  if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) cameras.push_back(camera);
}

void RenderSystem::Remove(Camera* camera) { std::erase(cameras, camera); }

void RenderSystem::Add(Light* light) {
  if (std::find(lights.begin(), lights.end(), light) == lights.end()) lights.push_back(light);
}

void RenderSystem::Remove(Light* light) { std::erase(lights, light); }

std::vector<Camera*> RenderSystem::CamerasInOrder() const {
  std::vector<Camera*> ordered = cameras;
  // Sorts a copy, so the registry keeps its order of registration, and the stable sort keeps that
  // order between cameras of equal depth.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) {
    const bool aTexture = a->TargetTexture() != nullptr, bTexture = b->TargetTexture() != nullptr;
    // Cameras that draw to textures go first, so screen cameras can show this frame's result: a
    // texture camera at depth 5 still precedes a screen camera at depth -1.
    if (aTexture != bTexture) return aTexture;
    return a->Depth() < b->Depth();
  });
  return ordered;
}

Light* RenderSystem::MainLight() const {
  for (Light* light : lights) {
    // With several directional lights, the one registered earliest wins.
    if (light->Type() == LightType::Directional) return light;
  }
  return nullptr;
}

BatchedDraws RenderSystem::CollectBatches(const Camera& camera) const {
  std::vector<DrawItem> items;
  // Only a first guess of one item for each renderer; a particle renderer adds many and the vector
  // grows.
  items.reserve(renderers.size());
  const std::uint32_t mask = camera.CullingMask();
  for (const Renderer* r : renderers) {
    // Tested before any items are built, so a layer outside the camera's mask costs almost
    // nothing.
    if (!(mask & Layers::MaskOf(r->GetSceneObject().Layer()))) continue;
    r->CollectDrawItems(items);
  }
  return BuildDrawBatches(std::move(items), camera.GetTransform().Position());
}

// --- drawing ---

namespace {

FrameLighting BaseLighting(const Light* light, const Color& ambient) {
  FrameLighting lighting;
  lighting.ambient = {ambient.r, ambient.g, ambient.b};
  // Without a light, direction and colour keep the defaults of FrameLighting and only the ambient
  // part is set.
  if (light) {
    lighting.lightDirection = light->GetTransform().Forward();
    const Color& c = light->GetColor();
    // Intensity is folded into the colour, which may exceed 1: a channel of 0.8 at intensity 2
    // becomes 1.6.
    lighting.lightColor = glm::vec3(c.r, c.g, c.b) * light->Intensity();
  }
  return lighting;
}

// The mouse (touch 0 on a desktop) in render pixels, y down, as ImGui wants it.
ImGuiPointerState Pointer(glm::ivec2 renderSize) {
  ImGuiPointerState pointer;
  World* world = World::CurrentOrNull();
  const Input* input = world ? world->GetSystem<Input>() : nullptr;
  // Without a world or an input system the default pointer is returned, so the tools are still
  // drawn.
  if (!input) return pointer;
  // At least 1 in each direction, so a window of size zero does not cause a division by zero.
  const glm::vec2 screen(std::max(Screen::Width(), 1), std::max(Screen::Height(), 1));
  // Scales window pixels to render pixels, then flips y. With a 1920x1080 window and a 960x540
  // render size, the mouse at (960, 270) becomes (480, 135), and then y is 540 - 135 = 405.
  const glm::vec2 p = input->MousePosition() * glm::vec2(renderSize) / screen;
  pointer.position = {p.x, float(renderSize.y) - p.y};
  pointer.down = input->GetMouseButton(0);
  pointer.text = input->TypedText();
  // The position in this list is the slot in pointer.keys, so the order must match ImGuiEditKey.
  // Ctrl and Shift are set by name below because each joins two physical keys.
  const KeyCode keys[] = {KeyCode::Backspace, KeyCode::Delete, KeyCode::LeftArrow, KeyCode::RightArrow,
                          KeyCode::Home, KeyCode::End, KeyCode::Return,
                          KeyCode::Tab};
  for (int i = 0; i < int(std::size(keys)); ++i) pointer.keys[i] = input->GetKey(keys[i]);
  pointer.keys[int(ImGuiEditKey::Ctrl)] = input->GetKey(KeyCode::LeftControl) || input->GetKey(KeyCode::RightControl);
  pointer.keys[int(ImGuiEditKey::Shift)] = input->GetKey(KeyCode::LeftShift) || input->GetKey(KeyCode::RightShift);
  return pointer;
}

}  // namespace

void RenderSystem::OnRender() {
  // Reset before the backend is checked, so the statistics read zero without GL.
  stats = {};
  if (!backend) return;
  backend->BeginFrame({Screen::Width(), Screen::Height()});
  Light* light = MainLight();
  FrameLighting lighting = BaseLighting(light, ambientLight);
  if (light && light->Shadows() != LightShadows::None) {
    std::vector<DrawItem> items;
    Bounds bounds;
    bool any = false;
    // Casters are gathered from all renderers, without a camera's culling mask, so an object a
    // camera does not show can still cast a shadow.
    for (const Renderer* r : renderers) {
      if (!r->CastShadows()) continue;
      const std::size_t before = items.size();
      r->CollectDrawItems(items);
      Bounds b;
      // The count shows whether the renderer really added something. A mesh without a material has
      // bounds but no items, and must not stretch the shadowed region.
      if (items.size() > before && r->WorldBounds(b)) {
        if (any) {
          bounds.Encapsulate(b);
        } else {
          // The first box is taken as it is, so the result does not depend on what a default
          // Bounds contains.
          bounds = b;
          any = true;
        }
      }
    }
    const BatchedDraws casters = BuildShadowBatches(items);
    if (any) backend->RenderShadows(*light, casters, bounds, lighting, stats);
  }
  // Runs over a sorted copy, so a camera registered by an image effect does not disturb the loop.
  for (Camera* camera : CamerasInOrder()) RenderCameraImage(*camera, lighting);
  if (ui::UIStage* stage = ui::UIStage::Existing(); stage && uiRenderer && uiRenderer->Ready()) RenderUi(*stage);
  if (imguiLayer.Attached() && imguiLayer.WantsFrame()) {
    backend->BeginOverlay();
    // Uses unscaled time, so the tools keep responding while game time is slowed or paused.
    imguiLayer.DrawFrame(backend->RenderSize(), Time::UnscaledDeltaTime(), Pointer(backend->RenderSize()));
  }
  backend->EndFrame(BarColor());
}

Color RenderSystem::BarColor() const {
  // The bars around a framed game take the background of the camera drawn first to the screen.
  for (const Camera* camera : CamerasInOrder()) {
    // In drawing order, this is the screen camera with the lowest depth; texture cameras are
    // passed over because their background does not reach the screen. With no screen camera the
    // bars are black.
    if (!camera->TargetTexture()) return camera->BackgroundColor();
  }
  return Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void RenderSystem::RenderCamera(Camera& camera) {
  if (!backend) return;
  // A camera drawn on demand does not count in the frame's statistics. It also gets plain lighting
  // without a shadow pass, and its image effects do not run.
  RenderStats ignored;
  backend->RenderCamera(camera, CollectBatches(camera), BaseLighting(MainLight(), ambientLight), ignored);
}

void RenderSystem::Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& destination,
                        const Material* material) {
  if (backend) backend->Blit(source, destination, material);
}

void RenderSystem::Clear(const std::shared_ptr<RenderTexture>& target, const Color& color) {
  if (backend) backend->Clear(target, color);
}

bool RenderSystem::ShaderCompiles(const Shader& shader, bool gles) {
  return backend && backend->Compiles(shader, gles);
}

Image RenderSystem::ReadFrame() { return backend ? backend->ReadFrame() : Image{}; }

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path) {
  if (!backend) {
    Debug::LogWarning(fmt::format("No screenshot written to '{}': nothing is drawn without a window", path.string()));
    return false;
  }
  // Reads the finished frame, so call this after OnRender and before the frame is presented.
  const Image frame = ReadFrame();
  if (!WritePng(frame, path)) {
    Debug::LogError(fmt::format("The screenshot could not be written to '{}'", path.string()));
    return false;
  }
  return true;
}

}  // namespace engine
