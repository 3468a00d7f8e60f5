// The frame loop, with and without a window.
#include "engine/runtime/Runner.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowControls.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

Window* fullScreenWindow = nullptr;

void ApplyFullScreen(bool fullScreen) {
  if (fullScreenWindow) fullScreenWindow->SetFullScreen(fullScreen);
}

void TellScreen(const Window& window) {
  Screen::SetDisplay(window.DrawableSize(), window.MonitorSize(), window.Dpi(), window.RefreshRate());
}

// Focus loss and minimising pause the game; regaining focus resumes it.
void HandleWindowEvent(const SDL_WindowEvent& event, World& world, const Window& window, bool& paused) {
  bool pause = paused;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: pause = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: pause = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: TellScreen(window); return;
    default: return;
  }
  if (pause != paused) {
    paused = pause;
    world.SendApplicationPause(paused);
  }
}

}  // namespace

bool Runner::Done(long long framesRun) const {
  if (Application::IsQuitRequested()) return true;
  return options.frames && framesRun >= *options.frames;
}

int Runner::Run(World& world) {
  world.MakeCurrent();
  return options.headless ? RunHeadless(world) : RunWindowed(world);
}

int Runner::RunHeadless(World& world) {
  world.GetOrAddSystem<Input>();
  world.GetOrAddSystem<RenderSystem>();
  if (options.onStart) options.onStart(world, nullptr);
  long long framesRun = 0;
  while (!Done(framesRun)) {
    world.Step(options.headlessFrameTime);
    ++framesRun;
    if (options.afterFrame) options.afterFrame(world, nullptr);
    if (Done(framesRun) && options.onLastFrame) options.onLastFrame(world, nullptr);
  }
  if (options.onStop) options.onStop(world, nullptr);
  return 0;
}

int Runner::RunWindowed(World& world) {
  // Touches and the mouse each arrive once: SDL's copies of one as the other are off.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  std::string error;
  Window::Options windowOptions;
  windowOptions.title = options.windowTitle;
  windowOptions.width = options.windowSize.x;
  windowOptions.height = options.windowSize.y;
  windowOptions.fitToScreen = options.fitWindowToScreen;
  windowOptions.vsync = options.vsync;
  auto window = Window::Create(windowOptions, &error);
  if (!window) {
    lastError = error;
    return 1;
  }
  const bool gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  WindowControls controls(*window);
  if (options.fullScreen) controls.SetFullScreen(true);
  TellScreen(*window);
  fullScreenWindow = window.get();
  Screen::SetFullScreenHook(&ApplyFullScreen);
  auto& renderer = world.GetOrAddSystem<RenderSystem>();
  Window* raw = window.get();
  renderer.AttachGl({[raw] { return raw->DrawableSize(); }, window->IsGles()});
  auto& input = world.GetOrAddSystem<Input>();
  input.OpenGamepads();

  if (options.onStart) options.onStart(world, window.get());
  long long framesRun = 0;
  bool paused = false;
  double stepCredit = 0.0;
  Uint64 last = SDL_GetPerformanceCounter();
  while (!Done(framesRun)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) Application::Quit();
      controls.HandleEvent(event);
      if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, world, *window, paused);
      if (event.type == SDL_APP_WILLENTERBACKGROUND && !paused) {
        paused = true;
        world.SendApplicationPause(true);
      }
      if (event.type == SDL_APP_DIDENTERFOREGROUND && paused) {
        paused = false;
        world.SendApplicationPause(false);
      }
      input.HandleSdlEvent(event, window->Size());
    }
    controls.Tick(SDL_GetTicks());
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    // Steps this presented frame: one, or on average stepsPerPresent (replays watched fast or slow).
    stepCredit += options.stepsPerPresent;
    for (; stepCredit >= 1.0 && !Done(framesRun); stepCredit -= 1.0) {
      world.Step(options.fixedFrameTime.value_or(delta));
      ++framesRun;
      if (options.afterFrame) options.afterFrame(world, window.get());
      if (Done(framesRun) && options.onLastFrame) options.onLastFrame(world, window.get());
    }
    window->Present();
    if (paused && !Application::RunInBackground()) SDL_WaitEventTimeout(nullptr, 100);
  }
  if (options.onStop) options.onStop(world, window.get());
  input.CloseGamepads();
  renderer.DetachGl();
  Screen::SetFullScreenHook(nullptr);
  fullScreenWindow = nullptr;
  Screen::ClearDisplay();
  window.reset();
  if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return 0;
}

}  // namespace engine
