// The game's window: an SDL2 window, portrait and resizable, with an OpenGL 3.3
// core context loaded through libepoxy.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

class Window {
 public:
  struct Options {
    std::string title = "Huebox";
    int width = 450;
    int height = 800;
  };

  // Null with a reason in *error when there is no display or no GL 3.3.
  static std::unique_ptr<Window> Create(const Options& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window; }
  glm::ivec2 DrawableSize() const;
  glm::ivec2 Size() const;
  void Present();

 private:
  Window(SDL_Window* window, void* context) : window(window), context(context) {}
  SDL_Window* window;
  void* context;
};

}  // namespace engine
