// Simulation speed of the headless game with the level bot playing: the game
// time of the frames in which a level is under way, over the wall-clock time
// those frames took (planning included). Each round starts the game afresh
// in a child process, as the level runner does, on one of the largest
// (17 x 25) opening levels, and the median speed-up over the rounds is printed;
// the last line, "speedup_x: N", is the median over the levels of those.
// Beside it each level shows the wall time per in-level frame spent outside
// the bot's planner searches (the engine, physics, the game and the bot's own
// bookkeeping); the line before the last, "frame_us: N", is its median.
//   bench_levels [--levels 6,10,15,20] [--rounds N] [--assets DIR]
// For a profile of the in-level frames alone, one level runs in this process
// with `--one LEVEL DATA_DIR [CONTROL_FIFO ACK_FIFO]`: given the fifos of
// `perf record -D -1 --control fifo:CONTROL,ACK`, it turns the sampling on
// while a level is under way and off otherwise. With BENCH_LEVELS_FRAME_LOG
// set to a file, it writes there one line per in-level frame: its start and
// end (steady clock, ns) and its wall time in us, all and outside planning;
// the first is the frame that sets the level up.
// The whole 606-level run is timed by run_all.sh beside this file.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runner.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/AppManager.h"
#include "game/app/GameComponents.h"
#include "game/bot/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto n = values.size();
  return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Switches a profiler's sampling through its control fifo, waiting for its acknowledgement.
class ProfilerSwitch {
 public:
  ProfilerSwitch(const char* control, const char* ack)
      : control(control ? std::fopen(control, "w") : nullptr), ack(ack ? std::fopen(ack, "r") : nullptr) {}
  ~ProfilerSwitch() {
    if (control) std::fclose(control);
    if (ack) std::fclose(ack);
  }
  ProfilerSwitch(const ProfilerSwitch&) = delete;
  ProfilerSwitch& operator=(const ProfilerSwitch&) = delete;

  void Set(bool on) {
    if (!control || on == enabled) return;
    enabled = on;
    std::fputs(on ? "enable\n" : "disable\n", control);
    std::fflush(control);
    char reply[16];
    if (ack) std::fgets(reply, sizeof reply, ack);
  }

 private:
  FILE* control;
  FILE* ack;
  bool enabled = false;
};

// One level in this process; prints
// "<game seconds> <wall seconds> <won> <frames> <wall seconds outside planning>".
int PlayOne(int level, const fs::path& data, ProfilerSwitch& profiler) {
  engine::Application::SetPersistentDataPath(data);
  engine::PlayerPrefs::Open(data);
  engine::PlayerPrefs::SetInt("level_id", level);
  huebox::RegisterGameComponents();
  TamberGameFramework::AppManager::OverrideSettings({});
  engine::World world;
  huebox::AutoPlayer* bot = nullptr;
  bool won = false;
  long long playedFrames = 0;
  double wall = 0.0;
  double planning = 0.0;
  double planningBefore = 0.0;
  auto last = Clock::now();
  const char* frameLogPath = std::getenv("BENCH_LEVELS_FRAME_LOG");
  FILE* frameLog = frameLogPath ? std::fopen(frameLogPath, "w") : nullptr;
  engine::RunOptions run;
  run.headless = true;
  run.onStart = [&](engine::World& w, engine::Window*) {
    w.LoadSceneNow("SplashScene");
    engine::SceneObject* hand = w.CreateObject("AutoPlayer");
    engine::SceneObject::DontDestroyOnLoad(hand);
    bot = hand->AddComponent<huebox::AutoPlayer>();
    huebox::AutoPlayer::Options options;
    options.lastLevel = level;
    bot->Configure(options, [&](const huebox::LevelResult& r) { won = r.won; }, [] { engine::Application::Quit(); });
    last = Clock::now();
  };
  run.afterFrame = [&](engine::World&, engine::Window*) {
    const auto now = Clock::now();
    const double planningNow = bot ? bot->PlanningSeconds() : 0.0;
    if (bot && bot->InLevel()) {
      const double frame = std::chrono::duration<double>(now - last).count();
      wall += frame;
      planning += planningNow - planningBefore;
      ++playedFrames;
      if (frameLog) {
        std::fprintf(frameLog, "%lld %lld %.3f %.3f\n", (long long)last.time_since_epoch().count(),
                     (long long)now.time_since_epoch().count(), frame * 1e6,
                     (frame - (planningNow - planningBefore)) * 1e6);
      }
    }
    planningBefore = planningNow;
    profiler.Set(bot && bot->InLevel());
    last = Clock::now();
  };
  engine::Runner(run).Run(world);
  profiler.Set(false);
  if (frameLog) std::fclose(frameLog);
  engine::ads::SetProvider(nullptr);
  std::printf("%.3f %.6f %d %lld %.6f\n", double(playedFrames) * double(run.headlessFrameTime), wall, won ? 1 : 0,
              playedFrames, wall - planning);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels = {6, 10, 15, 20};
  int rounds = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--one" && i + 2 < argc) {
      const int level = std::atoi(argv[i + 1]);
      ProfilerSwitch profiler(i + 4 < argc ? argv[i + 3] : nullptr, i + 4 < argc ? argv[i + 4] : nullptr);
      return PlayOne(level, argv[i + 2], profiler);
    }
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--levels" && i + 1 < argc) {
      levels.clear();
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) levels.push_back(std::atoi(item.c_str()));
    } else if (arg == "--assets" && i + 1 < argc) {
      setenv("HUEBOX_ASSETS", argv[++i], 1);  // the children read their content from there
    } else {
      std::fprintf(stderr, "usage: bench_levels [--levels 6,10,15,20] [--rounds N] [--assets DIR]\n");
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::printf("level  game_s   wall_s   speed-up  frame_us (median of %d rounds)\n", rounds);
  std::vector<double> levelSpeeds, levelFrames;
  for (int level : levels) {
    std::vector<double> speeds, games, walls, frameMicros;
    for (int r = 0; r < rounds; ++r) {
      const fs::path data = fs::temp_directory_path() / ("bench-levels-" + std::to_string(getpid()));
      fs::remove_all(data);
      fs::create_directories(data);
      std::string command = "'" + std::string(argv[0]) + "' --one " + std::to_string(level) + " '" + data.string() +
                            "' 2>/dev/null";
      FILE* child = popen(command.c_str(), "r");
      double game = 0.0, wall = 0.0, outside = 0.0;
      int won = 0;
      long long frames = 0;
      if (child) {
        if (std::fscanf(child, "%lf %lf %d %lld %lf", &game, &wall, &won, &frames, &outside) != 5) game = wall = 0.0;
        pclose(child);
      }
      fs::remove_all(data);
      if (wall > 0.0) {
        games.push_back(game);
        walls.push_back(wall);
        speeds.push_back(game / wall);
        if (frames > 0) frameMicros.push_back(outside / double(frames) * 1e6);
      }
    }
    std::printf("%5d  %6.1f  %7.4f   %7.0fx  %8.2f\n", level, Median(games), Median(walls), Median(speeds),
                Median(frameMicros));
    levelSpeeds.push_back(Median(speeds));
    levelFrames.push_back(Median(frameMicros));
  }
  std::printf("frame_us: %.2f\n", Median(levelFrames));
  std::printf("speedup_x: %.0f\n", Median(levelSpeeds));
  return 0;
}
