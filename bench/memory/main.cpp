// Peak memory of a windowed game run to its title page against the bare-GL
// baseline, in one run: both run offscreen as child processes, and their
// peak resident sizes come from the kernel's accounting of each child.
//   bench_memory [--frames 400] [--assets DIR]
// The game runs 400 frames of 1/60 s (the splash, loading and the title page
// of level 1) and writes its last frame to a picture, which fixes its frame
// time; the baseline draws its 400 frames of the level's geometry.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The child's peak resident size in KiB, or -1 when it could not run or failed.
long PeakKiB(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  std::string frames = "400";
  std::string assets;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = argv[++i];
    } else if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_memory [--frames 400] [--assets DIR]\n");
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);

  const fs::path data = fs::temp_directory_path() / ("bench-memory-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  std::vector<std::string> game = {HUEBOX_GAME_EXE, "--frames",   frames, "--data-dir", data.string(),
                                   "--screenshot",  (data / "title.png").string()};
  if (!assets.empty()) game.insert(game.end(), {"--assets", assets});
  const long gameKiB = PeakKiB(game);
  fs::remove_all(data);
  const long baselineKiB = PeakKiB({HUEBOX_BASELINE_EXE, "--frames", frames});

  if (gameKiB < 0 || baselineKiB < 0) {
    std::fprintf(stderr, "bench_memory: the %s run failed\n", gameKiB < 0 ? "game" : "baseline");
    return 1;
  }
  std::printf("game_title_peak_mb: %.1f\n", double(gameKiB) / 1024.0);
  std::printf("baseline_peak_mb: %.1f\n", double(baselineKiB) / 1024.0);
  std::printf("above_baseline_mb: %.1f\n", double(gameKiB - baselineKiB) / 1024.0);
  return 0;
}
