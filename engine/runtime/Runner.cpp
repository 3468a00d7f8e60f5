// The frame loop, with and without a window.
#include "engine/runtime/Runner.h"

#include <SDL.h>

#include <functional>
#include <memory>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowControls.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/StopSignals.h"

namespace engine {
namespace {

Window* fullScreenWindow = nullptr;

void ApplyFullScreen(bool fullScreen) {
  if (fullScreenWindow) fullScreenWindow->SetFullScreen(fullScreen);
}

void TellScreen(const Window& window) {
  Screen::SetDisplay(window.DrawableSize(), window.MonitorSize(), window.Dpi(), window.RefreshRate());
}

// Focus loss, minimising and hiding (a browser tab put away) pause the game;
// regaining focus or showing it again resumes it.
void HandleWindowEvent(const SDL_WindowEvent& event, World& world, const Window& window, bool& paused) {
  bool pause = paused;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: pause = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_SHOWN:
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
  if (Application::IsQuitRequested() || StopSignals::Received()) return true;
  return options.frames && framesRun >= *options.frames;
}

int Runner::Run(World& world) {
  world.MakeCurrent();
  StopSignals::Install();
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

// One windowed run, as steps that a blocking loop (desktops) or the browser's
// frame callback (the web) drives: Begin, then Frame until it returns false,
// then End.
class WindowedSession {
 public:
  WindowedSession(const RunOptions& options, World& world) : options(options), world(world) {}

  bool Begin(std::string& error) {
    // Touches and the mouse each arrive once: SDL's copies of one as the other are off.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    Window::Options windowOptions;
    windowOptions.title = options.windowTitle;
    windowOptions.width = options.windowSize.x;
    windowOptions.height = options.windowSize.y;
    windowOptions.fitToScreen = options.fitWindowToScreen;
    windowOptions.vsync = options.vsync;
    window = Window::Create(windowOptions, &error);
    if (!window) return false;
    gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    controls = std::make_unique<WindowControls>(*window);
    if (options.fullScreen) controls->SetFullScreen(true);
    TellScreen(*window);
    fullScreenWindow = window.get();
    Screen::SetFullScreenHook(&ApplyFullScreen);
    renderer = &world.GetOrAddSystem<RenderSystem>();
    Window* raw = window.get();
    renderer->AttachGl({[raw] { return raw->DrawableSize(); }, window->IsGles()});
    input = &world.GetOrAddSystem<Input>();
    input->OpenGamepads();
    if (options.onStart) options.onStart(world, window.get());
    last = SDL_GetPerformanceCounter();
    return true;
  }

  // One frame; false once the run is over.
  bool Frame(const std::function<bool(long long)>& done) {
    if (done(framesRun)) return false;
    PumpEvents();
    controls->Tick(SDL_GetTicks());
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    // Steps this presented frame: one, or on average stepsPerPresent (replays watched fast or slow).
    stepCredit += options.stepsPerPresent;
    for (; stepCredit >= 1.0 && !done(framesRun); stepCredit -= 1.0) {
      world.Step(options.fixedFrameTime.value_or(delta));
      ++framesRun;
      if (options.afterFrame) options.afterFrame(world, window.get());
      if (done(framesRun) && options.onLastFrame) options.onLastFrame(world, window.get());
    }
    window->Present();
    return true;
  }

  // Where the loop is ours to pace: a paused game waits for events.
  void IdleWhilePaused() const {
    if (paused && !Application::RunInBackground()) SDL_WaitEventTimeout(nullptr, 100);
  }

  void End() {
    if (options.onStop) options.onStop(world, window.get());
    input->CloseGamepads();
    renderer->DetachGl();
    Screen::SetFullScreenHook(nullptr);
    fullScreenWindow = nullptr;
    Screen::ClearDisplay();
    controls.reset();
    window.reset();
    if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

 private:
  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) Application::Quit();
      controls->HandleEvent(event);
      if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, world, *window, paused);
      if (event.type == SDL_APP_WILLENTERBACKGROUND && !paused) {
        paused = true;
        world.SendApplicationPause(true);
      }
      if (event.type == SDL_APP_DIDENTERFOREGROUND && paused) {
        paused = false;
        world.SendApplicationPause(false);
      }
      input->HandleSdlEvent(event, window->Size());
    }
  }

  const RunOptions& options;
  World& world;
  std::unique_ptr<Window> window;
  std::unique_ptr<WindowControls> controls;
  RenderSystem* renderer = nullptr;
  Input* input = nullptr;
  bool gamepads = false;
  bool paused = false;
  long long framesRun = 0;
  double stepCredit = 0.0;
  Uint64 last = 0;
};

#ifdef __EMSCRIPTEN__
// The browser calls one frame at a time. Setting the loop up leaves main by
// an exception that unwinds nothing, so main's world stays alive beside the
// session until the run ends (this call does not return then).
int Runner::RunWindowed(World& world) {
  struct Loop {
    Runner* runner;
    WindowedSession session;
  };
  auto* loop = new Loop{this, WindowedSession(options, world)};
  if (!loop->session.Begin(lastError)) {
    delete loop;
    return 1;
  }
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* l = static_cast<Loop*>(arg);
        if (l->session.Frame([l](long long n) { return l->runner->Done(n); })) return;
        emscripten_cancel_main_loop();
        l->session.End();
        delete l;
      },
      loop, 0, true);
  return 0;
}
#else
int Runner::RunWindowed(World& world) {
  WindowedSession session(options, world);
  if (!session.Begin(lastError)) return 1;
  while (session.Frame([this](long long n) { return Done(n); })) session.IdleWhilePaused();
  session.End();
  return 0;
}
#endif

}  // namespace engine
