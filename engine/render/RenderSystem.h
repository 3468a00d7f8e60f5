// The world's renderer, drawing in OnRender: one shadow pass for the main
// directional light, then every enabled camera in order, then the UI stage's
// draw list over them, then the immediate-mode hooks (the last pass, at the
// render resolution). It knows the enabled
// renderers, cameras and lights of its world (they register themselves).
//
// Without GL (no window: headless runs, most tests) it is the null backend:
// every call is valid and nothing is drawn, so game logic runs the same. The
// runner attaches GL once a window and its context exist and detaches it
// before the context goes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/render/Color.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class RenderTexture;
class GlBackend;
struct FrameLighting;
namespace ui {
class GlUiRenderer;
class UIStage;
struct DrawList;
}

// What the GL backend needs to know about the surface it draws on.
struct GlSurface {
  std::function<glm::ivec2()> drawableSize;  // the window's framebuffer in pixels
  bool gles = false;                         // GLSL ES 3.00 headers instead of 330 core
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int instances = 0;
};

class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  int Order() const override { return 1000; }
  void OnRender() override;

  // The GL context must be current for both calls and in between.
  bool AttachGl(const GlSurface& surface);
  void DetachGl();
  bool HasGl() const { return backend != nullptr; }
  // "Null Device" without GL.
  std::string GraphicsDeviceName() const;
  std::string GraphicsDeviceVendor() const;
  int GraphicsMemoryMb() const;

  // Immediate-mode drawing over the frame (readouts, tools); it draws only with GL.
  ImGuiLayer& GetImGuiLayer() { return imguiLayer; }

  const engine::Color& AmbientLight() const { return ambientLight; }
  void SetAmbientLight(const engine::Color& value) { ambientLight = value; }

  // Registered by the components themselves.
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(Light* light);
  void Remove(Light* light);
  const std::vector<Renderer*>& Renderers() const { return renderers; }
  // Enabled cameras in drawing order: target-texture cameras first, then by Depth.
  std::vector<Camera*> CamerasInOrder() const;
  Color BarColor() const;
  const std::vector<Camera*>& Cameras() const { return cameras; }
  // The first enabled directional light, or null.
  Light* MainLight() const;

  // What a camera would draw this frame (GL-free).
  BatchedDraws CollectBatches(const Camera& camera) const;
  // Draws one camera now (for cameras rendered on demand).
  void RenderCamera(Camera& camera);
  // Draws source into destination (null: the screen) with material's shader,
  // its "_MainTex" set to source; null material copies. Used for blur passes.
  void Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& destination,
            const Material* material = nullptr);
  // Clears a render texture (colour and depth) to colour.
  void Clear(const std::shared_ptr<RenderTexture>& target, const engine::Color& color);

  // The last frame at the render resolution, top row first; empty without GL.
  // Valid from the end of OnRender until the frame is presented.
  Image ReadFrame();
  bool SaveScreenshot(const std::filesystem::path& path);
  const RenderStats& LastFrameStats() const { return stats; }
  // Whether shader compiles and links with the GLSL ES 3.00 (gles) or 330 core
  // header; false without GL.
  bool ShaderCompiles(const Shader& shader, bool gles);

 private:
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::uint32_t nextOrder = 1;
  engine::Color ambientLight{0.38f, 0.40f, 0.46f, 1.0f};
  std::unique_ptr<GlBackend> backend;
  std::unique_ptr<ui::GlUiRenderer> uiRenderer;
  ImGuiLayer imguiLayer;
  RenderStats stats;

  // A camera through its image effects (when it has any) onto the frame.
  void RenderCameraImage(Camera& camera, const FrameLighting& lighting);
  // The UI stage, its paint layers drawn into their textures first.
  void RenderUi(ui::UIStage& stage);
  void RenderPaintLayers(ui::DrawList& list);
  void MapExternalTextures(const ui::DrawList& list);
};

}  // namespace engine
