// The game executable.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "apps/huebox/EventDump.h"
#include "apps/huebox/LaunchOptions.h"
#include "apps/huebox/RecordedSession.h"
#include "apps/huebox/SwipeScript.h"
#include "engine/ads/AdProvider.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/SceneObject.h"
#include "framework/core/AppManager.h"
#include "game/app/GameComponents.h"
#include "game/bot/AutoPlayer.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelSeed.h"
#include "services/audio/AudioManager.h"
#include "services/leaderboard/LeaderboardSystem.h"

namespace {

std::filesystem::path DefaultDataDir() {
  // SDL allocates this string, so it is copied into a path and given back with SDL_free. Without a
  // preference folder the data goes below the working directory.
  char* pref = SDL_GetPrefPath("", "huebox");
  if (!pref) return std::filesystem::current_path() / "huebox-data";
  std::filesystem::path path(pref);
  SDL_free(pref);
  return path;
}

// $XDG_CONFIG_HOME/huebox, else ~/.config/huebox; empty when neither can be told.
std::filesystem::path DefaultConfigDir() {
  // Only absolute values count: with XDG_CONFIG_HOME set to "conf" the search goes on to HOME.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    return std::filesystem::path(config) / "huebox";
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return std::filesystem::path(home) / ".config" / "huebox";
  }
  return {};
}

// The languages of the text table by their short names on the command line.
engine::SystemLanguage LanguageOption(const std::string& name) {
  // "en" has no branch of its own; it reaches the English default together with every name not
  // matched here.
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

bool PrepareDataDir(const std::filesystem::path& given) {
  std::error_code error;
  // Resolved once: bundle addresses and relative paths are built from it later.
  const std::filesystem::path dir = std::filesystem::absolute(given, error).lexically_normal();
  // A folder that already exists is no error, so the same data folder can serve run after run.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "huebox: cannot use the data folder '%s': %s\n", dir.c_str(), error.message().c_str());
    return false;
  }
  engine::Application::SetPersistentDataPath(dir);
  engine::PlayerPrefs::Open(dir);
  return true;
}

// A replay runs on a fresh data folder of its own, so the player's progress is untouched.
std::filesystem::path ScratchDataDir() {
  // The process id keeps replays running side by side apart; process 4242 gets huebox-replay-4242.
  // The folder is only named and cleared here, and PrepareDataDir creates it.
  const auto dir = std::filesystem::temp_directory_path() / ("huebox-replay-" + std::to_string(::getpid()));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);  // left by an earlier process of the same id
  return dir;
}

// Pacing decides whether ad loads repeat: counted in frames they land on the same frame of each
// run, while a worker thread follows real time.
std::shared_ptr<engine::ads::HouseAdProvider> AdProviderFor(const std::string& fill, std::uint32_t seed,
                                                            bool pacedByFrames) {
  return std::make_shared<engine::ads::HouseAdProvider>(
      AdFillOption(fill), seed, engine::ads::HouseAdProvider::kDefaultLoadDelay,
      pacedByFrames ? engine::ads::HouseAdProvider::Pacing::Frames : engine::ads::HouseAdProvider::Pacing::WorkerThread);
}

// Frame pacing and the check for a display nobody can see.
void ConfigureDisplay(engine::RunOptions& run, const huebox::LaunchOptions& options) {
  // A recorded run (a screenshot) steps fixed frames: it is capped only when asked.
  run.maxFps = int(options.fps.value_or(options.screenshot ? 0 : 60));
  // Runs that ask for no window of their own may use whatever SDL found.
  run.refuseInvisibleFallback = !options.headless && !options.frames && !options.screenshot;
}

}  // namespace

// Works in phases whose order matters: answer the options that only print, validate the content
// folder and the recording, open the data folder, fix the seeds and ads, set up the run, run it,
// then tear down and pick the exit code. Code 2 stands for unusable arguments or recordings, 3 for
// missing content or a recording that was cut off, 4 for a level the bot did not win, and 1 for
// other failures.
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
    // Set before the line below prints it, so the output names the folder given on the command
    // line.
    if (options.assetsDir) engine::SetContentRoot(*options.assetsDir);
    std::printf("huebox %s\ncontent: %s\n", engine::Application::Version().c_str(), engine::ContentRoot().c_str());
    return 0;
  }
  if (options.listLevels) {
    // Leaves before any data folder is opened, so listing the levels does not touch the player's
    // preferences.
    auto* levels = huebox::LevelConfig::Get();
    levels->Init();
    for (const auto& item : levels->Levels()) std::printf("%s\n", huebox::LevelConfig::ToJsonLine(item).c_str());
    levels->Dispose();
    return 0;
  }
  if (options.assetsDir) {
    std::error_code error;
    // The error_code overload does not throw, so a missing path and a plain file both end in the
    // message below.
    if (!std::filesystem::is_directory(*options.assetsDir, error)) {
      std::fprintf(stderr, "huebox: the content folder '%s' does not exist\n", options.assetsDir->c_str());
      return 3;
    }
    engine::SetContentRoot(*options.assetsDir);
  }
  std::optional<huebox::SessionReplay> replay;
  if (options.replay) {
    // Read before the data folder is chosen, so a recording that is refused creates no folder.
    auto read = huebox::ReadRecording(*options.replay, engine::Application::Version());
    if (!read.recording) {
      std::fprintf(stderr, "huebox: %s\n", read.error.c_str());
      return 2;
    }
    const auto& header = read.recording->header;
    const auto dark = huebox::IsDarkLevel(header.level);
    // The recorded input only fits the level it was played on. A level recorded as lit but listed
    // as dark is refused, just as one the list does not have.
    if (!dark || *dark != header.dark) {
      std::fprintf(stderr, "huebox: %s starts on level %d, which this game's level list %s\n", options.replay->c_str(),
                   header.level, !dark ? "does not have" : *dark ? "has as a dark one" : "has as a lit one");
      return 2;
    }
    // Moves the recording out, so header must not be used after this line.
    replay.emplace(std::move(*read.recording));
  }
  // A folder from the command line wins even for a replay; only a replay without one gets the
  // scratch folder, which is removed at the end.
  const std::filesystem::path dataDir =
      options.dataDir ? std::filesystem::path(*options.dataDir) : replay ? ScratchDataDir() : DefaultDataDir();
  if (!PrepareDataDir(dataDir)) return 1;
  // A chosen data folder holds its settings too, so runs with one leave the player's configuration alone.
  if (!options.dataDir && !replay) engine::Application::SetConfigPath(DefaultConfigDir());
  // Needs the preferences opened by PrepareDataDir. The replay's values are stored after it, so
  // with level 5 asked for and a recording of level 12 the game starts on 12.
  if (options.level) engine::PlayerPrefs::SetInt("level_id", int(*options.level));
  if (replay) huebox::StoreRecordedStart(replay->Played().header);
  // SDL reads this variable when its audio starts, so it is set before the run. The last argument
  // replaces a value the user's environment already has.
  if (options.mute) setenv("SDL_AUDIODRIVER", "dummy", 1);  // nothing reaches a sound device
  if (options.mute || options.noMusic) TamberGameFramework::AudioManager::SetMusicOffForRun(true);

  if (options.language) engine::OverrideSystemLanguage(LanguageOption(*options.language));
  if (options.leaderboardServer) huebox::LeaderboardSystem::SetServerOverride(*options.leaderboardServer);
  // A recorded session's ads load on frames, not on a clock, and draw from a seed the recording names.
  const bool recorded = options.record || replay;
  // The bot with the human model plays as a recorded session does, so a seed gives the same game.
  const bool repeatable = recorded || options.human;
  // The recording's fill takes precedence over the command line, because other ad results would no
  // longer match the recorded input.
  const std::string adFill = replay ? replay->Played().header.adFill : options.ads.value_or("always");
  std::uint32_t adSeed = 1;
  if (replay) {
    // A recording that names no ad seed is played with 1, the same value a run without flaky fills
    // uses.
    adSeed = replay->Played().header.seeds.count("ads") ? replay->Played().header.seeds.at("ads") : 1u;
  } else if (adFill == "flaky") {
    adSeed = std::random_device{}();  // flaky fills differ from run to run, so retries come at different moments
  }
  // A plain run without an ads option installs no provider here. Repeatable runs need one even
  // then, so that ad loads are counted in frames.
  if (options.ads || repeatable) {
    auto provider = AdProviderFor(adFill, adSeed, repeatable || options.headless);
    // The recorded flag was set when the session had no window, so a headless recording keeps its
    // ad closing when it is replayed in a window.
    if (replay) provider->LockAutoClose(replay->Played().header.autoCloseAds);
    engine::ads::SetProvider(provider);
  }
  // A replay ignores the seed option: the recorded seed comes first, then the default. Otherwise
  // the option is used, cut to its low 32 bits, and the default stands in when it is absent.
  const std::uint32_t sessionSeed =
      replay ? (replay->Played().header.seeds.count("session") ? replay->Played().header.seeds.at("session")
                                                                : huebox::kDefaultSessionSeed)
             : options.seed ? std::uint32_t(*options.seed) : huebox::kDefaultSessionSeed;
  huebox::RegisterGameComponents();
  // Starts from the defaults and changes only what the command line names. Once a mode is given,
  // anything but the two names tested below means development.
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
  // Parsed before the world exists, so a misspelled direction ends the program without opening a
  // window.
  std::optional<huebox::SwipeScript> swipes;
  if (options.swipes) {
    std::string error;
    swipes = huebox::SwipeScript::Parse(*options.swipes, &error);
    if (!swipes) {
      std::fprintf(stderr, "huebox: %s\n", error.c_str());
      return 2;
    }
  }
  // Declared after replay and swipes, which its callbacks use, and before recorder, whose
  // destructor reaches into it. Locals are destroyed in reverse, so the recorder goes first and
  // the replay outlives the world.
  engine::World world;
  // Registered before the first scene is loaded, so no opening of the game scene is missed.
  huebox::SeedWhenGameSceneOpens(world, sessionSeed);
  huebox::SetSessionSeed(sessionSeed);
  std::unique_ptr<huebox::SessionRecorder> recorder;
  bool recordingFailed = false;
  engine::RunOptions run;
  run.fullScreen = options.fullscreen;
  if (options.windowSize) {
    run.windowSize = {options.windowSize->first, options.windowSize->second};
    // Keeps the requested size exactly, even where it does not suit the screen.
    run.fitWindowToScreen = false;
  }
  if (swipes) {
    // A repeatable run replaces this step further down, so scripted swipes in a recording use the
    // recording's step.
    run.fixedFrameTime = 1.0f / 60.0f;  // the same game on every run
    run.afterFrame = [&swipes](engine::World& w, engine::Window*) { swipes->AfterFrame(w); };
  }
  run.headless = options.headless;
  run.frames = options.frames;
  if (repeatable) {
    // One fixed step a frame: the input of a frame is the input of a step.
    run.fixedFrameTime = run.headlessFrameTime = replay ? replay->Played().header.frameTime : engine::Clock::kFixedDeltaTime;
  }
  if (replay) {
    const auto& header = replay->Played().header;
    // The run ends with the recorded input or earlier: 900 recorded frames with a limit of 300
    // play 300, and a limit of 2000 still plays 900.
    run.frames = (long long)replay->Played().frames.size();
    if (options.frames) run.frames = std::min(*run.frames, *options.frames);
    // Overrides a window size from the command line, since recorded positions are measured against
    // the recorded screen.
    run.windowSize = {header.screenWidth, header.screenHeight};
    run.fitWindowToScreen = false;
    // At 2.0 the game advances two frames for each one shown; the steps keep their length, so the
    // outcome does not depend on the speed.
    run.stepsPerPresent = options.replaySpeed.value_or(1.0);
  }
  ConfigureDisplay(run, options);
  // The first scene holds the application object; it is the splash scene.
  const std::string firstScene = options.scene.value_or("SplashScene");
  bool everyLevelWon = true;
  bool firstSceneMissing = false;
  // Display, replay and recorder are set up before the scene loads, so the first frame already has
  // its recorded input and the header holds the preferences as they were before play. The locals
  // are captured by reference, which holds because Run returns before main does.
  run.onStart = [&](engine::World& w, engine::Window* window) {
    if (replay) {
      const auto& header = replay->Played().header;
      // The game sees the recorded display; a window of another size shows it scaled.
      if (window && (engine::Screen::CurrentResolution().width != header.screenWidth ||
                     engine::Screen::CurrentResolution().height != header.screenHeight)) {
        std::fprintf(stderr, "huebox: the window is not the recorded %dx%d pixels; the game is shown scaled\n",
                     header.screenWidth, header.screenHeight);
      }
      engine::Screen::SetDisplay({header.screenWidth, header.screenHeight}, {header.monitorWidth, header.monitorHeight},
                                 header.dpi, header.refreshRate);
      replay->Attach(w);
    }
    if (options.record) {
      std::string error;
      // A null window means a headless run, where nobody can close an ad; the header keeps that as
      // its auto-close flag.
      recorder = huebox::SessionRecorder::Start(
          w, *options.record, huebox::HeaderForThisSession(sessionSeed, adSeed, adFill, window == nullptr), &error);
      if (!recorder) {
        std::fprintf(stderr, "huebox: %s\n", error.c_str());
        // Quitting does not itself mark the run as failed, so this flag carries the failure to the
        // exit code.
        recordingFailed = true;
        engine::Application::Quit();
        return;
      }
    }
    if (!w.LoadSceneNow(firstScene)) {
      firstSceneMissing = true;
      engine::Application::Quit();
      return;
    }
    if (!options.autoplay) return;
    // The bot lives beside the scenes, as a player's hand outside the game does.
    engine::SceneObject* hand = w.CreateObject("AutoPlayer");
    // Without this the object would go away with the first scene, before the bot reaches a level.
    engine::SceneObject::DontDestroyOnLoad(hand);
    huebox::AutoPlayer::Options bot;
    // Limits that were not given keep the bot's own defaults.
    if (options.lastLevel) bot.lastLevel = int(*options.lastLevel);
    if (options.attempts) bot.maxAttempts = int(*options.attempts);
    bot.trace = options.autoplayTrace;
    bot.human = options.human;
    hand->AddComponent<huebox::AutoPlayer>()->Configure(
        bot,
        [&](const huebox::LevelResult& result) {
          // One lost result is enough: won, lost, won leaves this false and leads to exit code 4.
          everyLevelWon = everyLevelWon && result.won;
          std::printf("%s\n", result.ToJsonLine().c_str());
          // Output to a pipe is buffered, so without the flush a reader would see results late.
          std::fflush(stdout);
        },
        [] { engine::Application::Quit(); });
  };
  bool screenshotFailed = false;
  if (options.screenshot) {
    // N frames are N/60 s of game, however fast they draw (a recorded session keeps its own step).
    if (!run.fixedFrameTime) run.fixedFrameTime = 1.0f / 60.0f;
    // Taken inside the run, while there is still a renderer to read the picture from; a failure is
    // kept for the exit code.
    run.onLastFrame = [&](engine::World& w, engine::Window*) {
      screenshotFailed = !w.GetOrAddSystem<engine::RenderSystem>().SaveScreenshot(*options.screenshot);
    };
  }
  const auto ran = engine::Runner(run).Run(world);
  const int code = ran ? 0 : 1;
  if (recorder) {
    // Frames() goes through the writer, so it is read before the reset below.
    std::fprintf(stderr, "huebox: recorded %lld frames into %s; the stored level is now %d\n", recorder->Frames(),
                 options.record->c_str(), engine::PlayerPrefs::GetInt("level_id", 1));
    recorder.reset();  // closes the recording as finished
  }
  int replayCode = 0;
  if (replay && code == 0) {
    // Only an unfinished recording played to its end counts as cut off. Of 500 such frames, a run
    // limited to 200 exits with 0 and a full one with 3.
    const bool cutOff = !replay->Played().finished && replay->FramesPlayed() >= (long long)replay->Played().frames.size();
    std::printf("{\"replayed_frames\":%lld,\"finished\":%s,\"level\":%d}\n", replay->FramesPlayed(),
                replay->Played().finished ? "true" : "false", engine::PlayerPrefs::GetInt("level_id", 1));
    if (cutOff) {
      std::fprintf(stderr, "huebox: the recording %s was cut off; it was replayed up to where it ends (frame %lld)\n",
                   options.replay->c_str(), replay->FramesPlayed());
      replayCode = 3;
    }
  }
  // The failed run is reported here, and code, already 1, then carries it through the clean-up to
  // the exit.
  if (!ran) {
    std::fprintf(stderr,
                 "huebox: no display is available (%s).\n"
                 "Run it headless with 'huebox --headless', offscreen with "
                 "'SDL_VIDEODRIVER=offscreen huebox --frames N --screenshot shot.png', or under a virtual "
                 "display with 'xvfb-run -a huebox'.\n",
                 ran.error().c_str());
  }
  engine::ads::SetProvider(nullptr);  // its worker thread ends before anything it may call
  SDL_Quit();
  // Only the scratch folder is deleted, never one the user named. The preferences are closed
  // first, and the reads of the stored level above had to come before that.
  if (replay && !options.dataDir) {
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  // The order sets which failure is told: a recording that could not start, a cut-off replay, a
  // missing scene, a failed screenshot, then a lost level. A run with a failed screenshot and a
  // lost level returns 1, not 4.
  if (recordingFailed) return 1;
  if (code == 0 && replayCode != 0) return replayCode;
  if (firstSceneMissing) {
    std::fprintf(stderr, "huebox: the first scene '%s' is missing from the content folder '%s'\n", firstScene.c_str(),
                 engine::ContentRoot().c_str());
    return 3;
  }
  if (code == 0 && screenshotFailed) return 1;
  if (code == 0 && !everyLevelWon) return 4;
  return code;
}
