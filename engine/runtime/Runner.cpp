// The frame loop, with and without a window.
#include "engine/runtime/Runner.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/ads/HouseAds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FreedMemory.h"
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

// Focus loss, minimising and hiding (a browser tab put away) pause the game
// (its clock and whoever listens, the music among them); regaining focus or
// showing it again resumes it.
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
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: pause = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: pause = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: TellScreen(window); return;
    default: return;
  }
  SetWindowPaused(world, paused, pause);
}

// Sleeps until the frame that began at frameStart has lasted 1 / maxFps.
void PaceFrame(int maxFps, Uint64 frameStart) {
  if (maxFps <= 0) return;
  const double frequency = double(SDL_GetPerformanceFrequency());
  const auto due = Uint64(double(frameStart) + frequency / double(maxFps));
  for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
    const double msLeft = double(due - now) * 1000.0 / frequency;
    // SDL_Delay may oversleep by a millisecond or so: the last one is spent in short naps.
    SDL_Delay(msLeft > 2.0 ? Uint32(msLeft - 1.0) : 0);
  }
}

// The video driver in use is logged; refused when it shows nothing and
// nobody asked for it.
Result<void> CheckVideoDriver(const RunOptions& options) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  Debug::Log("Video driver: " + (name.empty() ? std::string("none") : name));
  const bool showsNothing = name == "offscreen" || name == "dummy" || name == "evdev";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!options.refuseInvisibleFallback || !showsNothing || (asked && *asked)) return {};
  return Fail("no X11 or Wayland display could be opened; SDL fell back to its '" + name +
              "' video driver, which shows nothing");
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
    pacing = ads::HouseAdProvider::DefaultPacing();
    ads::HouseAdProvider::SetDefaultPacing(ads::HouseAdProvider::Pacing::Frames);
  }
  ~HeadlessOutputs() {
    ads::HouseAdProvider::SetDefaultPacing(pacing);
    AudioSystem::SetDefaultOutput(audio);
  }
  HeadlessOutputs(const HeadlessOutputs&) = delete;
  HeadlessOutputs& operator=(const HeadlessOutputs&) = delete;

 private:
  AudioOutput audio;
  ads::HouseAdProvider::Pacing pacing;
};

}  // namespace

bool Runner::Done(long long framesRun) const {
  if (Application::IsQuitRequested() || StopSignals::Received()) return true;
  return options.frames && framesRun >= *options.frames;
}

Result<void> Runner::Run(World& world) {
  world.MakeCurrent();
  StopSignals::Install();
  return options.headless ? RunHeadless(world) : RunWindowed(world);
}

Result<void> Runner::RunHeadless(World& world) {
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
  return {};
}

// One windowed run, as steps that a blocking loop (desktops) or the browser's
// frame callback (the web) drives: Begin, then Frame until it returns false,
// then End.
class WindowedSession {
 public:
  WindowedSession(const RunOptions& options, World& world) : options(options), world(world) {}

  Result<void> Begin() {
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
    auto created = Window::Create(windowOptions);
    if (!created) return Fail(created.error());
    window = std::move(*created);
    if (auto shown = CheckVideoDriver(options); !shown) return shown;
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
    return {};
  }

  // One frame; false once the run is over.
  bool Frame(const std::function<bool(long long)>& done) {
    if (done(framesRun)) return false;
    frameStart = SDL_GetPerformanceCounter();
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
    freedMemory.AfterFrame();
    return true;
  }

  // Where the loop is ours to pace (not in a browser, which calls each frame
  // when it draws): a paused game waits for events, and the frame rate is capped.
  void Pace() const {
    if (paused && !Application::RunInBackground()) SDL_WaitEventTimeout(nullptr, 100);
    PaceFrame(options.maxFps, frameStart);
  }

  void End() {
    world.GetClock().SetPaused(PauseReason::WindowInactive, false);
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
      if (event.type == SDL_APP_WILLENTERBACKGROUND) SetWindowPaused(world, paused, true);
      if (event.type == SDL_APP_DIDENTERFOREGROUND) SetWindowPaused(world, paused, false);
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
  Uint64 frameStart = 0;
  FreedMemory freedMemory;
};

#ifdef __EMSCRIPTEN__
// The browser calls one frame at a time. Setting the loop up leaves main by
// an exception that unwinds nothing, so main's world stays alive beside the
// session until the run ends (this call does not return then).
Result<void> Runner::RunWindowed(World& world) {
  struct Loop {
    Runner* runner;
    WindowedSession session;
  };
  auto* loop = new Loop{this, WindowedSession(options, world)};
  if (auto begun = loop->session.Begin(); !begun) {
    delete loop;
    return begun;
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
  return {};
}
#else
Result<void> Runner::RunWindowed(World& world) {
  WindowedSession session(options, world);
  if (auto begun = session.Begin(); !begun) return begun;
  while (session.Frame([this](long long n) { return Done(n); })) session.Pace();
  session.End();
  return {};
}
#endif

}  // namespace engine
