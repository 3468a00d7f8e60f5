// The frame loop, with and without a window.
#include "engine/runtime/Runner.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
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

// Focus loss and minimising pause the game (its clock and whoever listens,
// the music among them); regaining focus resumes it.
void SetWindowPaused(World& world, bool& paused, bool pause) {
  if (pause == paused) return;
  paused = pause;
  world.GetClock().SetPaused(PauseReason::WindowInactive, paused);
  if (auto* audio = world.GetSystem<AudioSystem>()) audio->SetPausedAll(paused);
  world.SendApplicationPause(paused);
}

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
  SetWindowPaused(world, paused, pause);
}

}  // namespace

bool Runner::Done(long long framesRun) const {
  if (Application::IsQuitRequested()) return true;
  return options.frames && framesRun >= *options.frames;
}

void Runner::PaceFrame(unsigned long long frameStart) const {
  if (options.maxFps <= 0) return;
  const double frequency = double(SDL_GetPerformanceFrequency());
  const auto due = Uint64(double(frameStart) + frequency / double(options.maxFps));
  for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
    const double msLeft = double(due - now) * 1000.0 / frequency;
    // SDL_Delay may oversleep by a millisecond or so: the last one is spent in short naps.
    SDL_Delay(msLeft > 2.0 ? Uint32(msLeft - 1.0) : 0);
  }
}

bool Runner::CheckVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  Debug::Log("Video driver: " + (name.empty() ? std::string("none") : name));
  const bool showsNothing = name == "offscreen" || name == "dummy" || name == "evdev";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!options.refuseInvisibleFallback || !showsNothing || (asked && *asked)) return true;
  lastError = "no X11 or Wayland display could be opened; SDL fell back to its '" + name +
              "' video driver, which shows nothing";
  return false;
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
  if (!CheckVideoDriver()) return 1;
  const bool gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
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
  Uint64 last = SDL_GetPerformanceCounter();
  while (!Done(framesRun)) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) Application::Quit();
      if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, world, *window, paused);
      if (event.type == SDL_APP_WILLENTERBACKGROUND) SetWindowPaused(world, paused, true);
      if (event.type == SDL_APP_DIDENTERFOREGROUND) SetWindowPaused(world, paused, false);
      input.HandleSdlEvent(event, window->Size());
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    world.Step(options.fixedFrameTime.value_or(delta));
    ++framesRun;
    if (options.afterFrame) options.afterFrame(world, window.get());
    if (Done(framesRun) && options.onLastFrame) options.onLastFrame(world, window.get());
    window->Present();
    if (paused && !Application::RunInBackground()) SDL_WaitEventTimeout(nullptr, 100);
    PaceFrame(frameStart);
  }
  world.GetClock().SetPaused(PauseReason::WindowInactive, false);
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
