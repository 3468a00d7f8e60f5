/*
 * Builds up window, screen size and renderer in that order; Close undoes whatever part was
 * reached, so it also serves a failed attach and repeated calls.
 */
#include "tests/support/OffscreenGl.h"

#include <cstdlib>

#include "engine/platform/Screen.h"

namespace testing_support {

std::string OffscreenGl::Open(engine::World& world, int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Window::Options options;
  options.width = width;
  options.height = height;
  options.fitToScreen = false;
  options.vsync = false;
  auto created = engine::Window::Create(options);
  if (!created) return "no GL context: " + created.error();
  window = std::move(*created);
  engine::Screen::SetDisplay(window->DrawableSize(), {0, 0}, 96.0f, 60);
  auto& system = world.GetOrAddSystem<engine::RenderSystem>();
  engine::Window* raw = window.get();
  if (!system.AttachGl({[raw] { return raw->DrawableSize(); }, raw->IsGles()})) {
    Close();
    return "the renderer could not start";
  }
  renderer = &system;
  return {};
}

// The renderer is detached before the window is destroyed, because its size callback holds a raw
// pointer to that window.
void OffscreenGl::Close() {
  if (renderer) renderer->DetachGl();
  renderer = nullptr;
  if (window) engine::Screen::ClearDisplay();
  window.reset();
}

}  // namespace testing_support
