// Every stage the game ships, and what a stage's name promises: its grid size,
// whether it is dark, whether its enemies patrol, which series it belongs to
// and where in that series it stands.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace huebox::stagegen {

struct StageName {
  std::string name;
  std::string series;  // the name without its number: "Stage_1313_DarkMove"
  int number = 1;      // 1-based place in the series
  int seriesCount = 1;
  int width = 11;      // walls included
  int height = 11;
  bool dark = false;
  bool move = false;
  bool second = false;  // the harder "Stage2_" series
  bool picture = false;

  // 0 for the first stage of a series, 1 for its last.
  double Progress() const { return seriesCount > 1 ? double(number - 1) / double(seriesCount - 1) : 0.0; }
  int StartX() const { return (width - 1) / 2; }
  int StartY() const { return 1; }
};

// The 313 stages of the level list followed by the 7 picture stages.
const std::vector<StageName>& AllStages();
std::optional<StageName> FindStage(const std::string& name);

}  // namespace huebox::stagegen
