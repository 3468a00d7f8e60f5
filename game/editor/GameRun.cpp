/*
 * Runs the game as a child process on a temporary content folder and reads its report back from
 * captured output. Start picks a level, builds the folder and spawns the child; Running polls it
 * or Wait blocks on it, and both hand the end to Reap. A pid above 0 means a child that has not
 * been reaped. The folder outlives the child until the next Start or the destructor, because
 * Result reads out.jsonl from it.
 */
#include "game/editor/GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "game/level/LevelConfig.h"
#include "game/level/stage/StageWriter.h"

// POSIX leaves this declaration to the program; it passes the editor's environment on to the
// child.
extern char** environ;

namespace huebox {

namespace fs = std::filesystem;

namespace {

// Returning false lets a caller report and leave in one statement. A null error drops the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The real content with the stage in place of one stage description.
bool MakeContent(const fs::path& root, const fs::path& assets, const std::string& stageName, const StageConfig& stage,
                 std::string* error) {
  std::error_code ec;
  fs::create_directories(root / "StageConfigs", ec);
  if (ec) return Fail(error, fmt::format("cannot make '{}': {}", root.string(), ec.message()));
  for (const auto& entry : fs::directory_iterator(assets, ec)) {
    // This folder is a real directory in the copy. If it were linked like the rest, saving the
    // stage would write into the real content.
    if (entry.path().filename() == "StageConfigs") continue;
    // A relative link target would be resolved from the link's own folder, hence the absolute
    // path.
    fs::create_symlink(fs::absolute(entry.path()), root / entry.path().filename(), ec);
    if (ec) return Fail(error, fmt::format("cannot link '{}': {}", entry.path().string(), ec.message()));
  }
  // A content folder that cannot be opened yields no entries, so the loop body is skipped and the
  // error is still in ec here.
  if (ec) return Fail(error, fmt::format("cannot read the content folder '{}': {}", assets.string(), ec.message()));
  return SaveFileAtomically(root / "StageConfigs" / (stageName + ".json"), WriteStage(stage), error);
}

}  // namespace

GameRun::~GameRun() {
  if (pid > 0) {
    // The child is ended and waited for before its folder goes, so it leaves no zombie and does
    // not lose its files while running.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  RemoveFolder();
}

std::optional<int> GameRun::LevelFor(int width, int height, bool dark) {
  auto* levels = LevelConfig::Get();
  if (levels->Levels().empty()) levels->Init();
  for (const LevelConfigItem& item : levels->Levels()) {
    if (item.Width == width && item.Height == height && item.DarkEnabled == dark) return item.ID;
  }
  return std::nullopt;
}

fs::path GameRun::GameBesideMe() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // On Linux this link names the running executable. If it cannot be read, the bare name is used,
  // relative to the working directory.
  return error ? fs::path("huebox") : self.parent_path() / "huebox";
}

bool GameRun::Start(const GameRunRequest& request, std::string* error) {
  if (pid > 0) return Fail(error, "a game is already running");
  const auto id = LevelFor(request.width, request.height, request.dark);
  if (!id) {
    return Fail(error, fmt::format("the game has no {} level of {} x {}; it plays 11 x 11, 13 x 13, 17 x 17 and 17 x 25",
                                   request.dark ? "dark" : "lit", request.width, request.height));
  }
  level = *id;
  // The previous run's folder and exit code are cleared only after the request has found a level,
  // so a refused size leaves the last result readable.
  RemoveFolder();
  exitCode.reset();
  std::string pattern = (fs::temp_directory_path() / "huebox-editor-run-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) return Fail(error, fmt::format("cannot make a temporary folder: {}", std::strerror(errno)));
  folder = pattern;
  const std::string stageName = LevelConfig::Get()->GetLevel(level).StageName;
  if (!MakeContent(folder / "assets", request.assets, stageName, request.stage, error)) return false;

  std::vector<std::string> args = {request.game.string(), "--level", std::to_string(level), "--assets",
                                   (folder / "assets").string(), "--data-dir", (folder / "data").string(),
                                   "--ads", "none"};
  if (request.withBot) {
    for (const char* a : {"--headless", "--autoplay", "--last-level"}) args.emplace_back(a);
    args.push_back(std::to_string(level));
    args.emplace_back("--attempts");
    args.push_back(std::to_string(request.attempts));
  }
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete by now: a later push_back could
  // move them. The null pointer ends the list for posix_spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (folder / "out.jsonl").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output goes to the file that Result parses; standard error is discarded.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  started = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno. pid is reset because its
  // value is unspecified after a failure.
  if (spawned != 0) {
    pid = -1;
    return Fail(error, fmt::format("cannot start the game '{}': {}", request.game.string(), std::strerror(spawned)));
  }
  return true;
}

void GameRun::Reap(int status) {
  pid = -1;
  ended = std::chrono::steady_clock::now();
  // A child ended by a signal is reported the way shells do it: SIGTERM, 15 on Linux, gives 143.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool GameRun::Running() {
  if (pid <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid, &status, WNOHANG);
  // With WNOHANG, 0 means the child exists and has not changed state.
  if (done == 0) return true;
  Reap(status);
  return false;
}

int GameRun::Wait() {
  if (pid > 0) {
    int status = 0;
    // A signal to the editor can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Reap(status);
  }
  return exitCode.value_or(-1);
}

std::optional<LevelResult> GameRun::Result() const {
  // While the child runs its output may be incomplete, so there is no result until it has been
  // reaped.
  if (folder.empty() || pid > 0) return std::nullopt;
  const auto text = engine::ReadTextFile(folder / "out.jsonl");
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines that do not parse, or that report another level, are passed over.
    if (auto result = LevelResult::FromJsonLine(line); result && result->ID == level) return result;
  }
  return std::nullopt;
}

double GameRun::WallSeconds() const {
  // The clock runs on while the child does and stands still at the time Reap recorded.
  const auto end = pid > 0 ? std::chrono::steady_clock::now() : ended;
  return std::chrono::duration<double>(end - started).count();
}

void GameRun::RemoveFolder() {
  if (folder.empty()) return;
  std::error_code ec;
  // remove_all deletes symbolic links without following them, so the real content stays.
  fs::remove_all(folder, ec);
  folder.clear();
}

}  // namespace huebox
