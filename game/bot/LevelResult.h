// How the level bot fared on one level, and its one-line JSON form:
// {"ID":1,"StageName":"Stage_1111_1","won":true,"attempts":1,"sim_seconds":21.5,"swipes":14}
#pragma once

#include <optional>
#include <string>

namespace huebox {

struct LevelResult {
  int ID = 0;
  std::string StageName;
  bool won = false;
  int attempts = 0;
  double simSeconds = 0.0;  // game time from the first attempt's start to the win (or the give-up)
  int swipes = 0;

  std::string ToJsonLine() const;
  // Nothing when the line is not such a record.
  static std::optional<LevelResult> FromJsonLine(const std::string& line);
};

}  // namespace huebox
