// The frame loop, with and without a window.
#include "engine/runtime/Runner.h"

#include <SDL.h>

#include "engine/ads/HouseAds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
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

// Nobody sees or hears a headless run: no GL (the renderer's null backend)
// and silent audio, which keeps the sounds' time without mixing them. Its
// house ads count their delays in frame time, so a run does not depend on
// how fast the machine is.
class HeadlessOutputs {
 public:
  explicit HeadlessOutputs(World& world) : audio(AudioSystem::DefaultOutput()) {
    world.GetOrAddSystem<Input>();
    world.GetOrAddSystem<RenderSystem>();
    AudioSystem::SetDefaultOutput(AudioOutput::Silent);
    ads::UseFrameClockForHouseAds(true);
  }
  ~HeadlessOutputs() {
    ads::UseFrameClockForHouseAds(false);
    AudioSystem::SetDefaultOutput(audio);
  }
  HeadlessOutputs(const HeadlessOutputs&) = delete;
  HeadlessOutputs& operator=(const HeadlessOutputs&) = delete;

 private:
  AudioOutput audio;
};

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
  const HeadlessOutputs outputs(world);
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
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) Application::Quit();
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
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    world.Step(options.fixedFrameTime.value_or(delta));
    ++framesRun;
    if (options.afterFrame) options.afterFrame(world, window.get());
    if (Done(framesRun) && options.onLastFrame) options.onLastFrame(world, window.get());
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
