// The level runner's pieces that need no processes: its command line, how a
// range of levels is cut into the chunks each game process plays, and the
// summary of the results (the closing line and the difficulty per series).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/HumanModel.h"
#include "game/bot/LevelResult.h"

namespace huebox::levels {

struct RunOptions {
  int jobs = 2;
  int from = 1;
  int to = 606;
  int attempts = 5;
  int chunk = 8;  // levels per game process
  bool table = false;
  std::optional<std::string> game;    // the game executable (default: beside the runner)
  std::optional<std::string> assets;  // handed on to the game
  // Keeps a recording of every won level here (level-NNN.hbxr); each level
  // is then played by a game process of its own.
  std::optional<std::string> recordDir;
  // Handed to every game process, with its seed as the session's seed too.
  std::optional<huebox::HumanModel> human;
};

struct RunParse {
  RunOptions options;
  bool help = false;
  std::string error;
};

RunParse ParseRunOptions(const std::vector<std::string>& args);
std::string RunUsage();

struct Range {
  int first = 0;
  int last = 0;
};
// [from, to] cut into ranges of at most `chunk` levels, in order.
std::vector<Range> Chunks(int from, int to, int chunk);

// The recording of a won level in the record folder: "level-007.hbxr".
std::string RecordingName(int level);

// The series a stage belongs to: its name without the trailing number
// ("Stage_1313_DarkMove7" -> "Stage_1313_DarkMove").
std::string SeriesOf(const std::string& stageName);

// "verified: W/T won".
std::string VerifiedLine(const std::map<int, huebox::LevelResult>& results, int expected);

// For each series in the order it first appears, with the first half of the
// list (lit as named) and the mirrored half apart, and for each tenth of the
// list of `levelCount` levels: the levels, how many were won within the
// attempts and at the first, the medians of the won ones' attempts, swipes
// and game seconds, and the levels not won.
std::string DifficultyTable(const std::map<int, huebox::LevelResult>& results, int mirroredFrom, int levelCount);

}  // namespace huebox::levels
