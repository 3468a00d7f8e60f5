// A GL context for picture tests: a window on SDL's offscreen video driver
// (unless another driver is chosen), the screen set to its size, and the
// world's renderer attached to it. Closing, or going out of scope, detaches
// the renderer and forgets the screen again.
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace testing_support {

class OffscreenGl {
 public:
  OffscreenGl() = default;
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;
  ~OffscreenGl() { Close(); }

  // Empty on success, else why there is no context (tests skip then).
  std::string Open(engine::World& world, int width, int height);
  void Close();

  engine::RenderSystem* Renderer() const { return renderer; }
  engine::Window* Window() const { return window.get(); }

 private:
  std::unique_ptr<engine::Window> window;
  engine::RenderSystem* renderer = nullptr;
};

}  // namespace testing_support
