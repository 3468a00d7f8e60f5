// A stage description as the generator makes it; it is written through the
// shared stage writer (game/level/stage) as the game reads it from
// "StageConfigs/<name>":
//
//   { "MonsterConfigs": [ { "X": 3, "Y": 7, "MoveDirection": 1, "Speed": 2.0,
//                           "FirstOffset": 3, "SecondOffset": -2, "LightSource": true } ],
//     "ObstacleConfigs": [ { "X": 5, "Y": 9, "LightSource": false } ] }
//
// MoveDirection: 0 stands still, 1 patrols along its row (LEFT_RIGHT), 2 along
// its column (UP_DOWN). Offsets are the signed lengths of the patrol's two legs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace huebox::stagegen {

struct MonsterSpec {
  int X = 0;
  int Y = 0;
  int MoveDirection = 0;
  float Speed = 0.0f;
  int FirstOffset = 0;
  int SecondOffset = 0;
  bool LightSource = false;
};

struct ObstacleSpec {
  int X = 0;
  int Y = 0;
  bool LightSource = false;
};

struct StageSpec {
  std::vector<MonsterSpec> monsters;
  std::vector<ObstacleSpec> obstacles;
};

// Nothing, with the reason in *error, when a field is missing or of the wrong type.
std::optional<StageSpec> FromJson(const nlohmann::json& data, std::string* error);

}  // namespace huebox::stagegen
