#include "engine/runtime/Runner.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"

namespace engine {

bool Runner::Done(long long framesRun) const {
  if (Application::IsQuitRequested()) return true;
  return options.frames && framesRun >= *options.frames;
}

int Runner::Run(World& world) {
  world.MakeCurrent();
  return options.headless ? RunHeadless(world) : RunWindowed(world);
}

int Runner::RunHeadless(World& world) {
  if (options.onStart) options.onStart(world, nullptr);
  long long framesRun = 0;
  while (!Done(framesRun)) {
    world.Step(options.headlessFrameTime);
    ++framesRun;
    if (options.afterFrame) options.afterFrame(world, nullptr);
  }
  if (options.onStop) options.onStop(world, nullptr);
  return 0;
}

namespace {

// Focus loss and minimising pause the game; regaining focus resumes it.
void HandleWindowEvent(const SDL_WindowEvent& event, World& world, bool& paused) {
  bool pause = paused;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: pause = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: pause = false; break;
    default: return;
  }
  if (pause != paused) {
    paused = pause;
    world.SendApplicationPause(paused);
  }
}

}  // namespace

int Runner::RunWindowed(World& world) {
  std::string error;
  Window::Options windowOptions;
  windowOptions.title = options.windowTitle;
  auto window = Window::Create(windowOptions, &error);
  if (!window) {
    lastError = error;
    return 1;
  }
  if (options.onStart) options.onStart(world, window.get());
  long long framesRun = 0;
  bool paused = false;
  Uint64 last = SDL_GetPerformanceCounter();
  while (!Done(framesRun)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) Application::Quit();
      if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, world, paused);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    const glm::ivec2 size = window->DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.Step(delta);
    ++framesRun;
    if (options.afterFrame) options.afterFrame(world, window.get());
    window->Present();
    if (paused && !Application::RunInBackground()) SDL_WaitEventTimeout(nullptr, 100);
  }
  if (options.onStop) options.onStop(world, window.get());
  return 0;
}

}  // namespace engine
