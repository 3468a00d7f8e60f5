// The OpenGL 3.3 core / GLES 3.0 side of the render system. It owns every GL
// object the renderer makes (programs, mesh buffers, textures, render targets,
// the shadow map, the instance buffer) in caches keyed by the CPU object's id,
// remakes an entry when its object's version changes and drops it when the
// object is gone. It must be destroyed while its context is current.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GlHandle.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Camera;
class Light;

// The lighting every lit shader sees in a pass.
struct FrameLighting {
  glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};  // the way the light travels
  glm::vec3 lightColor{0.0f};                  // colour x intensity
  glm::vec3 ambient{0.0f};
  bool shadows = false;
  bool softShadows = false;
  float shadowStrength = 1.0f;
  float shadowBias = 0.0f;
  glm::mat4 shadowMatrix{1.0f};  // world to shadow-map texture space
  float shadowTexel = 0.0f;
};

class GlBackend {
 public:
  // The reason when no GL context is current or the surface has no size.
  static Result<std::unique_ptr<GlBackend>> Create(const GlSurface& surface);
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  void BeginFrame(glm::ivec2 renderSize);
  // Renders the casters into the shadow map and fills the shadow part of lighting.
  void RenderShadows(const Light& light, const BatchedDraws& casters, const Bounds& casterBounds,
                     FrameLighting& lighting, RenderStats& stats);
  void RenderCamera(const Camera& camera, const BatchedDraws& draws, const FrameLighting& lighting, RenderStats& stats);
  // Binds the frame's target at the render resolution for drawing over the
  // cameras (the UI pass).
  void BeginOverlay();
  glm::ivec2 RenderSize() const { return renderSize; }
  // Shows the frame on the window (scaling the render resolution up),
  // blitted into the game's frame inside the drawable, the rest filled with `bars`.
  void EndFrame(const Color& bars);

  void Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& destination, const Material* material);
  // Binds a render texture as the target, its whole area as the viewport;
  // false when it cannot be made.
  bool BindTarget(const RenderTexture& texture);
  // The GL colour texture of a render texture (0 when it cannot be made).
  unsigned ColorTextureOf(const RenderTexture& texture);
  void Clear(const std::shared_ptr<RenderTexture>& target, const Color& color);
  Image ReadFrame();
  // The game's frame does not fill the drawable: bars are drawn around it.
  bool Framed() const;
  // Compiles and links shader with the chosen header, logging what fails.
  bool Compiles(const Shader& shader, bool gles);

  const std::string& DeviceName() const { return deviceName; }
  const std::string& DeviceVendor() const { return deviceVendor; }
  int GraphicsMemoryMb() const { return graphicsMemoryMb; }

 private:
  Image ReadDrawable();
  struct Program {
    std::weak_ptr<const Shader> shader;
    GlProgram program;
    bool failed = false;
    std::unordered_map<std::string, int> uniforms;  // name (arrays without "[0]") -> location
    std::unordered_map<std::string, int> arraySizes;
    std::vector<std::pair<std::string, int>> samplers;  // 2D samplers and their units
    int shadowMapLocation = -1;
  };
  struct MeshBuffers {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = ~0ull;
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    int indexCount = 0;
  };
  struct TextureEntry {
    std::weak_ptr<const Texture> texture;
    std::uint64_t version = ~0ull;
    GlTexture name;
  };
  struct Target {
    std::weak_ptr<const Texture> texture;
    std::uint64_t version = ~0ull;
    GlFramebuffer framebuffer;
    GlTexture color;
    GlRenderbuffer depth;
  };
  struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
  };

  GlBackend() = default;
  Program* ProgramFor(const Shader& shader);
  MeshBuffers* BuffersFor(const Mesh& mesh);
  unsigned TextureName(const TexturePtr& texture);
  Target* TargetFor(const RenderTexture& texture);
  void UploadInstances(const std::vector<DrawItem>& items);
  void BindInstanceAttributes(std::size_t firstInstance);
  void ApplyState(const RenderState& state);
  void SetEngineUniforms(Program& program, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                         const FrameLighting& lighting, bool receiveShadows);
  void SetMaterialUniforms(Program& program, const Material& material);
  void BindMainTarget();
  glm::ivec2 MainTargetSize() const { return renderSize; }
  void PurgeCaches();

  GlSurface surface;
  std::string deviceName;
  std::string deviceVendor;
  int graphicsMemoryMb = 0;
  glm::ivec2 renderSize{1, 1};
  glm::ivec2 drawableSize{1, 1};
  PixelRect frameRect;  // where the frame goes in the drawable

  std::unordered_map<std::uint64_t, Program> programs;
  std::unordered_map<std::uint64_t, MeshBuffers> meshes;
  std::unordered_map<std::uint64_t, TextureEntry> textures;
  std::unordered_map<std::uint64_t, Target> targets;
  std::vector<InstanceData> instanceScratch;
  GlBuffer instanceBuffer;
  std::size_t instanceCapacity = 0;

  // Rendering below the window's size goes through this target first.
  GlFramebuffer offscreen;
  GlRenderbuffer offscreenColor;
  GlRenderbuffer offscreenDepth;
  glm::ivec2 offscreenSize{0, 0};
  bool useOffscreen = false;

  GlFramebuffer shadowFramebuffer;
  GlTexture shadowMap;
  int shadowSize = 0;
  bool shadowSoft = false;
  GlTexture noShadow;  // 1 x 1 at full depth: receivers without a shadow pass read "lit"

  GlVertexArray blitVao;
  GlBuffer blitVertices;
  std::shared_ptr<Shader> shadowShader;
  std::shared_ptr<Shader> blitShader;
  int framesSincePurge = 0;
};

}  // namespace engine
