// Plays an edited stage in the game, in a game process of its own: lit or
// dark on screen for a play-test, or headless with the level bot to prove it
// winnable. The stage stands in for a level of the list with the same grid
// in a content folder made for the run (links to the real content, and the
// stage under that level's name); the child gets fresh preferences, so the
// player's own progress is never touched. Polled, never waited on, so the
// editor keeps drawing while it runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "game/bot/LevelResult.h"
#include "game/level/StageConfig.h"

namespace huebox {

struct GameRunRequest {
  int width = 13;
  int height = 13;
  StageConfig stage;
  bool dark = false;
  bool withBot = false;  // headless, the bot plays; otherwise on screen for a person
  int attempts = 5;
  std::filesystem::path game;    // the game executable
  std::filesystem::path assets;  // the content the run stands on
};

class GameRun {
 public:
  GameRun() = default;
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // The first level of the list with this grid and dark flag; nothing when
  // the game has no level of that size.
  static std::optional<int> LevelFor(int width, int height, bool dark);
  // The game executable beside the running one.
  static std::filesystem::path GameBesideMe();

  bool Start(const GameRunRequest& request, std::string* error);
  // Polls the child; false once it has ended (or when none was started).
  bool Running();
  // Waits for the child (the command line's checks); its exit code.
  int Wait();
  std::optional<int> ExitCode() const { return exitCode; }
  // The bot's report of the level, once a bot run has ended.
  std::optional<LevelResult> Result() const;
  double WallSeconds() const;

 private:
  void Reap(int status);
  void RemoveFolder();

  pid_t pid = -1;
  std::optional<int> exitCode;
  std::filesystem::path folder;
  std::chrono::steady_clock::time_point started, ended;
  int level = 0;
};

}  // namespace huebox
