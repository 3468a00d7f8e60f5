// huebox-levels: plays levels headless with the level bot, several game
// processes at a time, each with its own temporary data folder, and prints
// one JSON line per level in ID order and the summary line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/levels/LevelRun.h"
#include "game/bot/LevelResult.h"
#include "game/level/LevelConfig.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using huebox::levels::Range;

// /proc/self/exe links to the running program, so the game is found beside it whatever the current
// directory is. If the link cannot be read, the bare name is left, and posix_spawn does not look
// that up in PATH.
fs::path DefaultGame() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("huebox") : self.parent_path() / "huebox";
}

// A fresh folder for one game process's preferences and logs; removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "huebox-levels-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place. On failure path stays empty, which
    // Play checks for and the destructor skips.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
  // A copy would remove the same folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path; }

 private:
  fs::path path;
};

// Worker threads empty a shared queue of level ranges and start game processes for them. Run fills
// the queue before the threads start and joins them before it returns, so Results can be read
// without the mutex once Run is done. The options are held by reference and must outlive the
// object.
class Runner {
 public:
  Runner(const huebox::levels::RunOptions& options, fs::path game) : options(options), game(std::move(game)) {}

  void Run() {
    for (const Range& r : huebox::levels::Chunks(options.from, options.to, options.chunk)) queue.push_back(r);
    std::vector<std::thread> workers;
    for (int i = 0; i < options.jobs; ++i) workers.emplace_back([this] { Work(); });
    for (auto& w : workers) w.join();
  }

  const std::map<int, huebox::LevelResult>& Results() const { return results; }

 private:
  void Work() {
    while (true) {
      Range range;
      {
        // The lock covers taking a range, not playing it, so the workers can play side by side.
        std::lock_guard lock(mutex);
        if (queue.empty()) return;
        range = queue.front();
        queue.pop_front();
      }
      // A process stops at the first level it cannot win; the next one goes on after it.
      int next = range.first;
      while (next <= range.last) {
        // Example for the range 1-8: if the game reports level 3 as lost and stops, reached is 3
        // and play resumes at 4. If it ends before reporting 3, reached is 2 and a new process
        // starts at 3; should that one report nothing, 3 is entered as lost and 4 is next. Either
        // way next grows, so the loop ends.
        const int reached = Play(next, range.last);
        if (reached < next) {
          std::lock_guard lock(mutex);
          huebox::LevelResult lost;
          lost.ID = next;
          lost.StageName = huebox::LevelConfig::Get()->GetLevel(next).StageName;
          results[next] = lost;  // the game ended before it reported this level
          ++next;
        } else {
          next = reached + 1;
        }
      }
    }
  }

  // Plays [first, last] in one game process; the highest level it reported, or first - 1.
  int Play(int first, int last) {
    TempFolder data;
    if (data.Path().empty()) {
      std::fprintf(stderr, "huebox-levels: cannot make a temporary folder: %s\n", std::strerror(errno));
      // Counts as no level reported, so Work enters this level as lost and goes on to the one
      // after it.
      return first - 1;
    }
    std::vector<std::string> args = {game.string(),
                                      "--headless",
                                      "--autoplay",
                                      "--level",
                                      std::to_string(first),
                                      "--last-level",
                                      std::to_string(last),
                                      "--attempts",
                                      std::to_string(options.attempts),
                                      "--data-dir",
                                      data.Path().string()};
    if (options.human) {
      args.insert(args.end(), {"--human", options.human->Text(), "--seed", std::to_string(options.human->seed)});
    }
    if (options.assets) {
      args.push_back("--assets");
      args.push_back(*options.assets);
    }
    // One level per process here: its recording is kept when the level is won.
    std::optional<fs::path> recording;
    if (options.recordDir) {
      recording = fs::path(*options.recordDir) / huebox::levels::RecordingName(first);
      args.push_back("--record");
      args.push_back(recording->string());
    }
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return first - 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in order: the pipe has to be copied to stdout before its own
    // descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    // posix_spawn answers the error number itself, which is why the message below uses spawned and
    // not errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, read would never see the end of the output.
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      std::fprintf(stderr, "huebox-levels: cannot start %s: %s\n", argv[0], std::strerror(spawned));
      return first - 1;
    }
    int reached = first - 1;
    std::string pending;
    char buffer[4096];
    while (true) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // A read may stop in the middle of a line; that part waits in pending for the rest. Text
      // after the last newline is dropped.
      pending.append(buffer, std::size_t(n));
      std::size_t eol;
      while ((eol = pending.find('\n')) != std::string::npos) {
        const auto result = huebox::LevelResult::FromJsonLine(pending.substr(0, eol));
        pending.erase(0, eol + 1);
        // Passes over output that is not a result, and keeps a level outside this range from
        // overwriting another worker's result.
        if (!result || result->ID < first || result->ID > last) continue;
        std::lock_guard lock(mutex);
        results[result->ID] = *result;
        reached = std::max(reached, result->ID);
      }
    }
    close(out[0]);
    int status = 0;
    // Reaps the child, trying again when a signal interrupts the wait. The recording is judged
    // after this, when the game can no longer be writing it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (recording) {
      std::lock_guard lock(mutex);
      const auto result = results.find(first);
      std::error_code error;
      if (result == results.end() || !result->second.won) fs::remove(*recording, error);
    }
    return reached;
  }

  const huebox::levels::RunOptions& options;
  fs::path game;
  // Guards queue and results while the workers run.
  std::mutex mutex;
  std::deque<Range> queue;
  std::map<int, huebox::LevelResult> results;
};

}  // namespace

int main(int argc, char** argv) {
  const auto parse = huebox::levels::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  // Comes before the help check, so --help together with a wrong option still ends with 2.
  if (!parse.error.empty()) {
    std::fprintf(stderr, "huebox-levels: %s\nTry 'huebox-levels --help'.\n", parse.error.c_str());
    return 2;
  }
  if (parse.help) {
    std::fputs(huebox::levels::RunUsage().c_str(), stdout);
    return 0;
  }
  const auto& options = parse.options;
  // The games play silently; without a sound device SDL would try ALSA and complain.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (options.recordDir) {
    std::error_code error;
    fs::create_directories(*options.recordDir, error);
    if (error) {
      std::fprintf(stderr, "huebox-levels: cannot use the record folder %s: %s\n", options.recordDir->c_str(),
                   error.message().c_str());
      return 2;
    }
  }
  // Has to come before the workers start, since Work looks up stage names in it.
  huebox::LevelConfig::Get()->Init();
  const fs::path game = options.game ? fs::path(*options.game) : DefaultGame();
  Runner runner(options, game);
  runner.Run();

  std::map<int, huebox::LevelResult> all;
  // Goes by id and not by what came back, so each level of the range gets one line, whichever
  // process finished first.
  for (int id = options.from; id <= options.to; ++id) {
    const auto found = runner.Results().find(id);
    if (found != runner.Results().end()) {
      all[id] = found->second;
    } else {
      huebox::LevelResult missing;
      missing.ID = id;
      missing.StageName = huebox::LevelConfig::Get()->GetLevel(id).StageName;
      all[id] = missing;
    }
    std::printf("%s\n", all[id].ToJsonLine().c_str());
  }
  const int expected = options.to - options.from + 1;
  std::printf("%s\n", huebox::levels::VerifiedLine(all, expected).c_str());
  // The tenths divide the whole list, not the range played: level 400 falls into 364-424 (3999 /
  // 606 = 6) even when it is played alone.
  if (options.table) std::fputs(huebox::levels::DifficultyTable(all, 314, 606).c_str(), stdout);
  huebox::LevelConfig::Get()->Dispose();
  const bool allWon = std::all_of(all.begin(), all.end(), [](const auto& r) { return r.second.won; });
  return allWon ? 0 : 1;
}
