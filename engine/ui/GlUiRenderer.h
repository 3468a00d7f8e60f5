// A stand-alone OpenGL 3.3 core (and GLES 3.0) consumer of the UI draw list:
// uploads the store's textures as their revisions change, and draws the
// commands with straight-alpha blending and scissor clipping into whatever
// framebuffer is bound. It needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class GlUiRenderer : public IUiRenderer {
 public:
  GlUiRenderer();
  ~GlUiRenderer() override;
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // False when the shaders did not build (the log says why); it then draws nothing.
  bool Ready() const { return program != 0; }
  void RenderDrawList(const DrawList& list) override;
  // The GL texture that draws a list's external id (paint layers and render
  // textures); premultiplied for paint layers, as a transparent target holds
  // them after painting. Quads of ids without one are skipped.
  void SetExternalTexture(TextureId id, unsigned int glName, bool premultiplied) {
    externalTextures[id] = {glName, premultiplied};
  }
  void ClearExternalTextures() { externalTextures.clear(); }

 private:
  struct GpuTexture {
    unsigned int name = 0;
    std::uint32_t revision = 0;
  };
  unsigned int Texture(const TextureStore& store, TextureId id);
  void ApplyState(const DrawList& list);

  unsigned int program = 0;
  unsigned int vao = 0, vbo = 0, ibo = 0;
  int screenLocation = -1;
  std::unordered_map<TextureId, GpuTexture> textures;
  struct ExternalTexture {
    unsigned int name = 0;
    bool premultiplied = false;
  };
  std::unordered_map<TextureId, ExternalTexture> externalTextures;
};

// An OpenGL context with no visible window (SDL's offscreen EGL driver when no
// video driver is chosen) and an RGBA framebuffer of a given size, for
// screenshots in tests and tools.
class GlOffscreenTarget {
 public:
  // The reason when no context can be made.
  static Result<std::unique_ptr<GlOffscreenTarget>> Create(int width, int height);
  ~GlOffscreenTarget();
  GlOffscreenTarget(const GlOffscreenTarget&) = delete;
  GlOffscreenTarget& operator=(const GlOffscreenTarget&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  void Bind();
  void Clear(const Color& color);
  // The framebuffer's pixels, top row first.
  Image ReadPixels();

 private:
  GlOffscreenTarget() = default;
  void* window = nullptr;
  void* context = nullptr;
  unsigned int fbo = 0, colorBuffer = 0;
  int width = 0, height = 0;
};

}  // namespace engine::ui
