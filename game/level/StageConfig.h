// A stage description: the enemies and the obstacle walls that a level places
// on its grid. Stages are JSON data assets named "StageConfigs/" + stage name:
//
//   { "MonsterConfigs": [ { "X": 5, "Y": 7, "MoveDirection": 1, "Speed": 2.0,
//                           "FirstOffset": 3, "SecondOffset": -2, "LightSource": false } ],
//     "ObstacleConfigs": [ { "X": 4, "Y": 7, "LightSource": true } ] }
//
// MoveDirection is 0, 1, 2 or "NONE", "LEFT_RIGHT", "UP_DOWN"; every field but
// X and Y may be left out (0, false). Speed is at most kMaxSpeed cells per
// second and each offset at most kMaxOffset cells either way. A description that does not parse or has
// a field of the wrong type is refused as a whole with a reason. For a level,
// a monster outside the playable interior or an obstacle off the grid is left
// out with a warning naming it; an obstacle on the border ring is kept (it
// takes no cell but is still built as a wall).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/SharedTypes.h"

namespace huebox {

struct MonsterConfig {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  MoveDirections MoveDirection = MoveDirections::NONE;
  float Speed = 0.0f;
  std::int32_t FirstOffset = 0;
  std::int32_t SecondOffset = 0;
  bool LightSource = false;

  friend bool operator==(const MonsterConfig&, const MonsterConfig&) = default;
};

struct ObstacleConfig {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool LightSource = false;

  friend bool operator==(const ObstacleConfig&, const ObstacleConfig&) = default;
};

struct StageConfig {
  static constexpr const char* kFolder = "StageConfigs/";
  static constexpr const char* kBundle = "configs/configfiles.assetbundle";
  static constexpr float kMaxSpeed = 100.0f;
  static constexpr std::int32_t kMaxOffset = 1000;

  std::vector<MonsterConfig> MonsterConfigs;
  std::vector<ObstacleConfig> ObstacleConfigs;

  friend bool operator==(const StageConfig&, const StageConfig&) = default;

  // Every entry of the description in text, wherever it stands, or the reason
  // it is refused; what the editor and the stage checks read.
  static std::optional<StageConfig> Read(std::string_view text, std::string* problem);
  // What a width x height level builds of the description in text, or the
  // reason it is refused; each entry left out adds a sentence to *warnings.
  static std::optional<StageConfig> Parse(std::string_view text, int width, int height, std::string* problem,
                                          std::vector<std::string>* warnings = nullptr);
  // The stage's asset, or null when there is none or it is refused; a refused
  // stage logs a warning naming the stage and the reason.
  static std::shared_ptr<const StageConfig> Load(const std::string& name, int width, int height);
};

}  // namespace huebox
