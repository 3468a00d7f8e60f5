// The game executable.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "apps/huebox/EventDump.h"
#include "apps/huebox/LaunchOptions.h"
#include "apps/huebox/SwipeScript.h"
#include "engine/ads/AdProvider.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/SceneObject.h"
#include "framework/core/AppManager.h"
#include "game/app/GameComponents.h"
#include "game/bot/AutoPlayer.h"
#include "game/level/LevelConfig.h"

namespace {

std::filesystem::path DefaultDataDir() {
  char* pref = SDL_GetPrefPath("", "huebox");
  if (!pref) return std::filesystem::current_path() / "huebox-data";
  std::filesystem::path path(pref);
  SDL_free(pref);
  return path;
}

// The languages of the text table by their short names on the command line.
engine::SystemLanguage LanguageOption(const std::string& name) {
  if (name == "cn") return engine::SystemLanguage::ChineseSimplified;
  if (name == "es") return engine::SystemLanguage::Spanish;
  if (name == "ru") return engine::SystemLanguage::Russian;
  if (name == "pl") return engine::SystemLanguage::Polish;
  return engine::SystemLanguage::English;
}

engine::ads::AdFill AdFillOption(const std::string& name) {
  if (name == "none") return engine::ads::AdFill::None;
  if (name == "flaky") return engine::ads::AdFill::Flaky;
  return engine::ads::AdFill::Always;
}

bool PrepareDataDir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "huebox: cannot use the data folder '%s': %s\n", dir.c_str(), error.message().c_str());
    return false;
  }
  engine::Application::SetPersistentDataPath(dir);
  engine::PlayerPrefs::Open(dir);
  return true;
}

// Frame pacing and the check for a display nobody can see.
void ConfigureDisplay(engine::RunOptions& run, const huebox::LaunchOptions& options) {
  // A recorded run (a screenshot) steps fixed frames: it is capped only when asked.
  run.maxFps = int(options.fps.value_or(options.screenshot ? 0 : 60));
  // Runs that ask for no window of their own may use whatever SDL found.
  run.refuseInvisibleFallback = !options.headless && !options.frames && !options.screenshot;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parse = huebox::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    std::fprintf(stderr, "huebox: %s\nTry 'huebox --help'.\n", parse.error.c_str());
    return 2;
  }
  const auto& options = parse.options;
  if (options.help) {
    std::fputs(huebox::LaunchUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("huebox %s\n", engine::Application::Version().c_str());
    return 0;
  }
  if (options.listLevels) {
    auto* levels = Huebox::LevelConfig::Get();
    levels->Init();
    for (const auto& item : levels->Levels()) std::printf("%s\n", Huebox::LevelConfig::ToJsonLine(item).c_str());
    levels->Dispose();
    return 0;
  }
  if (options.assetsDir) engine::SetContentRoot(*options.assetsDir);
  if (!PrepareDataDir(options.dataDir ? std::filesystem::path(*options.dataDir) : DefaultDataDir())) return 1;
  if (options.level) engine::PlayerPrefs::SetInt("level_id", int(*options.level));

  if (options.language) engine::OverrideSystemLanguage(LanguageOption(*options.language));
  if (options.ads) {
    // Flaky fills differ from run to run, so that retries are seen at different moments.
    const auto fill = AdFillOption(*options.ads);
    const std::uint32_t seed = fill == engine::ads::AdFill::Flaky ? std::random_device{}() : 1u;
    engine::ads::SetProvider(std::make_shared<engine::ads::HouseAdProvider>(fill, seed));
  }
  Huebox::RegisterGameComponents();
  TamberGameFramework::AppManager::Settings settings;
  if (options.writeLog) settings.writeLog2File = true;
  if (options.showFps) settings.allowFPS = true;
  if (options.appMode) {
    settings.appMode = *options.appMode == "simulation"    ? TamberGameFramework::eAppMode::SIMULATION
                       : *options.appMode == "publishment" ? TamberGameFramework::eAppMode::PUBLISHMENT
                                                           : TamberGameFramework::eAppMode::DEVELOPMENT;
  }
  TamberGameFramework::AppManager::OverrideSettings(settings);
  huebox::EventDump dump;
  if (options.dumpEvents) {
    std::string error;
    if (!dump.Open(*options.dumpEvents, &error)) {
      std::fprintf(stderr, "huebox: %s\n", error.c_str());
      return 1;
    }
  }
  std::optional<huebox::SwipeScript> swipes;
  if (options.swipes) {
    std::string error;
    swipes = huebox::SwipeScript::Parse(*options.swipes, &error);
    if (!swipes) {
      std::fprintf(stderr, "huebox: %s\n", error.c_str());
      return 2;
    }
  }
  engine::World world;
  engine::RunOptions run;
  if (swipes) {
    run.fixedFrameTime = 1.0f / 60.0f;  // the same game on every run
    run.afterFrame = [&swipes](engine::World& w, engine::Window*) { swipes->AfterFrame(w); };
  }
  run.headless = options.headless;
  run.frames = options.frames;
  ConfigureDisplay(run, options);
  // The first scene holds the application object; it is the splash scene.
  const std::string firstScene = options.scene.value_or("SplashScene");
  bool everyLevelWon = true;
  run.onStart = [&](engine::World& w, engine::Window*) {
    if (!w.LoadSceneNow(firstScene)) engine::Debug::LogError("The first scene '" + firstScene + "' is missing");
    if (!options.autoplay) return;
    // The bot lives beside the scenes, as a player's hand outside the game does.
    engine::SceneObject* hand = w.CreateObject("AutoPlayer");
    engine::SceneObject::DontDestroyOnLoad(hand);
    Huebox::AutoPlayer::Options bot;
    if (options.lastLevel) bot.lastLevel = int(*options.lastLevel);
    if (options.attempts) bot.maxAttempts = int(*options.attempts);
    bot.trace = options.autoplayTrace;
    hand->AddComponent<Huebox::AutoPlayer>()->Configure(
        bot,
        [&](const Huebox::LevelResult& result) {
          everyLevelWon = everyLevelWon && result.won;
          std::printf("%s\n", result.ToJsonLine().c_str());
          std::fflush(stdout);
        },
        [] { engine::Application::Quit(); });
  };
  bool screenshotFailed = false;
  if (options.screenshot) {
    run.fixedFrameTime = 1.0f / 60.0f;  // N frames are N/60 s of game, however fast they draw
    run.onLastFrame = [&](engine::World& w, engine::Window*) {
      screenshotFailed = !w.GetOrAddSystem<engine::RenderSystem>().SaveScreenshot(*options.screenshot);
    };
  }
  engine::Runner runner(run);
  const int code = runner.Run(world);
  if (code == 1) {
    std::fprintf(stderr,
                 "huebox: no display is available (%s).\n"
                 "Run it headless with 'huebox --headless', offscreen with "
                 "'SDL_VIDEODRIVER=offscreen huebox --frames N --screenshot shot.png', or under a virtual "
                 "display with 'xvfb-run -a huebox'.\n",
                 runner.LastError().c_str());
  }
  engine::ads::SetProvider(nullptr);  // its worker thread ends before anything it may call
  SDL_Quit();
  if (code == 0 && screenshotFailed) return 1;
  if (code == 0 && !everyLevelWon) return 4;
  return code;
}
