// The drawing benchmarks' window and renderer: the asked size, fixed, without
// vsync, so frames come as fast as the driver draws them.
#pragma once

#include <cstdio>
#include <memory>

#include "bench/render/LevelGeometry.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace bench {

// Null, with the reason on stderr under the program's name, when there is no GL window.
inline std::unique_ptr<engine::Window> OpenWindow(const Options& options, const char* program) {
  engine::Window::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fitToScreen = false;
  windowOptions.resizable = false;
  windowOptions.vsync = false;
  auto created = engine::Window::Create(windowOptions);
  if (!created) {
    std::fprintf(stderr, "%s: no GL window: %s\n", program, created.error().c_str());
    return nullptr;
  }
  return std::move(*created);
}

// Makes `world` current and its renderer draw into `window` at the asked resolution.
inline engine::RenderSystem& AttachRenderer(engine::World& world, engine::Window& window, const Options& options) {
  world.MakeCurrent();
  engine::Screen::SetDisplay(window.DrawableSize(), window.MonitorSize(), window.Dpi(), 60);
  engine::Screen::SetResolution(options.width, options.height, false);
  auto& renderer = world.GetOrAddSystem<engine::RenderSystem>();
  engine::Window* raw = &window;
  renderer.AttachGl({[raw] { return raw->DrawableSize(); }, false});
  return renderer;
}

}  // namespace bench
