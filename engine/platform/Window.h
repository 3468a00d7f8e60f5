// The game's window: an SDL2 window, portrait, resizable and high-DPI aware,
// with an OpenGL 3.3 core context loaded through libepoxy (or, where the
// system only offers that, an OpenGL ES 3.0 one). Sizes are in SDL's window
// units; the drawable size is the framebuffer in pixels.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"

struct SDL_Window;

namespace engine {

class Window {
 public:
  struct Options {
    std::string title = "Huebox";
    int width = 450;
    int height = 800;
    // Shrinks the size (keeping its shape) to fit 90% of the screen's usable area.
    bool fitToScreen = true;
    bool resizable = true;
    bool vsync = true;
  };

  // The reason when there is no display or no GL 3.3 / GLES 3.0.
  static Result<std::unique_ptr<Window>> Create(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window; }
  glm::ivec2 DrawableSize() const;
  glm::ivec2 Size() const;
  // The monitor the window is on, in pixels (0 x 0 when SDL cannot tell).
  glm::ivec2 MonitorSize() const;
  float Dpi() const;
  int RefreshRate() const;
  bool IsGles() const { return gles; }
  void SetFullScreen(bool fullScreen);
  void Present();

 private:
  Window(SDL_Window* window, void* context, bool gles) : window(window), context(context), gles(gles) {}
  SDL_Window* window;
  void* context;
  bool gles;
};

}  // namespace engine
