/*
 * Reads a stage description from JSON into monster and obstacle lists and fits them to a level's
 * size. Read parses and checks the text alone; Parse adds the fit to the grid and the patrol speed
 * check; Load fetches the asset, passes it to Parse and logs the outcome. A malformed field throws
 * StageError and refuses the whole description, whereas an entry in the wrong place is dropped
 * with a warning. Read and Parse catch StageError, so their callers get an empty result and a
 * reason instead.
 */
#include "game/level/StageConfig.h"

#include <cstdlib>

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetManager.h"

namespace huebox {

namespace {

using nlohmann::json;

// Thrown inside parsing only; Parse turns it into the refusal reason.
struct StageError {
  std::string what;
};

// A missing key gives 0 unless it is required, but a value of the wrong type is refused even for
// an optional key.
std::int32_t ReadInt(const json& entry, const char* key, const std::string& where, bool required) {
  const auto it = entry.find(key);
  if (it == entry.end()) {
    if (required) throw StageError{fmt::format("{} has no {}", where, key)};
    return 0;
  }
  // A number written with a decimal point is refused too, even 3.0, because the parser stores it
  // as floating point.
  if (!it->is_number_integer()) throw StageError{fmt::format("{} has a {} that is not a whole number", where, key)};
  // Taken as 64 bits so that the range check still sees 2147483648 as too large instead of a
  // wrapped value.
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) throw StageError{fmt::format("{} has a {} out of range", where, key)};
  return std::int32_t(value);
}

// A missing key gives 0, so a monster without a Speed passes here and is judged by
// CheckPatrolSpeeds.
float ReadFloat(const json& entry, const char* key, const std::string& where, float max) {
  const auto it = entry.find(key);
  if (it == entry.end()) return 0.0f;
  if (!it->is_number()) throw StageError{fmt::format("{} has a {} that is not a number", where, key)};
  const double value = it->get<double>();
  if (!std::isfinite(value) || value < 0.0) throw StageError{fmt::format("{} has a {} below 0", where, key)};
  if (value > max) throw StageError{fmt::format("{} has a {} above {}", where, key, max)};
  return float(value);
}

bool ReadBool(const json& entry, const char* key, const std::string& where) {
  const auto it = entry.find(key);
  if (it == entry.end()) return false;
  if (!it->is_boolean()) throw StageError{fmt::format("{} has a {} that is not true or false", where, key)};
  return it->get<bool>();
}

// Takes the enum's number or its name, so 1 and "LEFT_RIGHT" mean the same. A number outside 0 to
// 2, an unlisted name or another type falls through to the throw.
MoveDirections ReadDirection(const json& entry, const std::string& where) {
  const auto it = entry.find("MoveDirection");
  if (it == entry.end()) return MoveDirections::NONE;
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value >= 0 && value <= 2) return MoveDirections(value);
  } else if (it->is_string()) {
    const auto name = it->get<std::string>();
    if (name == "NONE") return MoveDirections::NONE;
    if (name == "LEFT_RIGHT") return MoveDirections::LEFT_RIGHT;
    if (name == "UP_DOWN") return MoveDirections::UP_DOWN;
  }
  throw StageError{fmt::format("{} has an unknown MoveDirection {}", where, it->dump())};
}

// Returns a reference into root, or to a static empty list when the key is missing, so root has to
// outlive the result.
const json& ReadList(const json& root, const char* key) {
  static const json empty = json::array();
  const auto it = root.find(key);
  if (it == root.end()) return empty;
  if (!it->is_array()) throw StageError{fmt::format("{} is not a list", key)};
  return *it;
}

StageConfig ParseTree(const json& root) {
  if (!root.is_object()) throw StageError{"the description is not a JSON object"};
  StageConfig stage;
  const json& monsters = ReadList(root, "MonsterConfigs");
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    const std::string where = fmt::format("monster {}", i);
    const json& entry = monsters[i];
    if (!entry.is_object()) throw StageError{where + " is not an object"};
    MonsterConfig m;
    m.X = ReadInt(entry, "X", where, true);
    m.Y = ReadInt(entry, "Y", where, true);
    m.MoveDirection = ReadDirection(entry, where);
    m.Speed = ReadFloat(entry, "Speed", where, StageConfig::kMaxSpeed);
    m.FirstOffset = ReadInt(entry, "FirstOffset", where, false);
    m.SecondOffset = ReadInt(entry, "SecondOffset", where, false);
    m.LightSource = ReadBool(entry, "LightSource", where);
    // Widened to 64 bits before abs, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    if (std::abs(std::int64_t(m.FirstOffset)) > StageConfig::kMaxOffset ||
        std::abs(std::int64_t(m.SecondOffset)) > StageConfig::kMaxOffset) {
      throw StageError{fmt::format("{} has a patrol leg longer than {} cells", where, StageConfig::kMaxOffset)};
    }
    stage.MonsterConfigs.push_back(m);
  }
  const json& obstacles = ReadList(root, "ObstacleConfigs");
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const std::string where = fmt::format("obstacle {}", i);
    const json& entry = obstacles[i];
    if (!entry.is_object()) throw StageError{where + " is not an object"};
    ObstacleConfig o;
    o.X = ReadInt(entry, "X", where, true);
    o.Y = ReadInt(entry, "Y", where, true);
    o.LightSource = ReadBool(entry, "LightSource", where);
    stage.ObstacleConfigs.push_back(o);
  }
  return stage;
}

// Leaves out the border ring: on a 10 x 8 grid x runs from 1 to 8 and y from 1 to 6. A grid
// narrower or lower than 3 has no interior, so it keeps no monsters.
bool InInterior(std::int32_t x, std::int32_t y, int width, int height) {
  return x >= 1 && y >= 1 && x <= width - 2 && y <= height - 2;
}

bool OnGrid(std::int32_t x, std::int32_t y, int width, int height) {
  return x >= 0 && y >= 0 && x < width && y < height;
}

// What a level of width x height can build of a description: a monster must
// stand in the interior, an obstacle anywhere on the grid (on the border ring
// it takes no cell but is still a wall). Anything else is left out, with a
// warning that names it.
StageConfig FitToGrid(StageConfig stage, int width, int height, std::vector<std::string>* warnings) {
  const auto warn = [&](const std::string& text) {
    if (warnings) warnings->push_back(text);
  };
  std::vector<MonsterConfig> monsters;
  // The index is the entry's place in the description, so a warning names the same number as the
  // parsing errors do, even after earlier entries were dropped.
  for (std::size_t i = 0; i < stage.MonsterConfigs.size(); ++i) {
    const MonsterConfig& m = stage.MonsterConfigs[i];
    if (InInterior(m.X, m.Y, width, height)) {
      monsters.push_back(m);
    } else {
      warn(fmt::format("monster {} at ({}, {}) is outside the playable interior of {} x {} and is left out", i, m.X,
                       m.Y, width, height));
    }
  }
  std::vector<ObstacleConfig> obstacles;
  for (std::size_t i = 0; i < stage.ObstacleConfigs.size(); ++i) {
    const ObstacleConfig& o = stage.ObstacleConfigs[i];
    if (OnGrid(o.X, o.Y, width, height)) {
      obstacles.push_back(o);
    } else {
      warn(fmt::format("obstacle {} at ({}, {}) is off the grid of {} x {} and is left out", i, o.X, o.Y, width,
                       height));
    }
  }
  stage.MonsterConfigs = std::move(monsters);
  stage.ObstacleConfigs = std::move(obstacles);
  return stage;
}

void CheckPatrolSpeeds(const StageConfig& stage) {
  for (std::size_t i = 0; i < stage.MonsterConfigs.size(); ++i) {
    const MonsterConfig& m = stage.MonsterConfigs[i];
    // A monster with a direction but both offsets at 0 has nowhere to go, so it may have a Speed
    // of 0.
    const bool patrols = m.MoveDirection != MoveDirections::NONE && (m.FirstOffset != 0 || m.SecondOffset != 0);
    if (patrols && m.Speed <= 0.0f) throw StageError{fmt::format("monster {} patrols with a Speed of 0", i)};
  }
}

}  // namespace

std::optional<StageConfig> StageConfig::Read(std::string_view text, std::string* problem) {
  // With exceptions off, bad JSON comes back as a discarded value. It is tested before ParseTree,
  // which would otherwise report it as not being an object.
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  try {
    if (root.is_discarded()) throw StageError{"it is not valid JSON"};
    return ParseTree(root);
  } catch (const StageError& error) {
    if (problem) *problem = error.what;
    return std::nullopt;
  }
}

std::optional<StageConfig> StageConfig::Parse(std::string_view text, int width, int height, std::string* problem,
                                              std::vector<std::string>* warnings) {
  auto stage = Read(text, problem);
  if (!stage) return std::nullopt;
  StageConfig fitted = FitToGrid(std::move(*stage), width, height, warnings);
  try {
    // Runs on the fitted stage, so a monster already left out cannot refuse the description with
    // its speed.
    CheckPatrolSpeeds(fitted);
  } catch (const StageError& error) {
    if (problem) *problem = error.what;
    return std::nullopt;
  }
  return fitted;
}

std::shared_ptr<const StageConfig> StageConfig::Load(const std::string& name, int width, int height) {
  auto* assets = TamberGameFramework::AssetManager::Get();
  const auto asset = assets ? assets->LoadAsset<engine::TextAsset>(kFolder + name, kBundle) : nullptr;
  // A stage that cannot be loaded gives null without a log entry, unlike one that is refused
  // below.
  if (!asset) return nullptr;
  std::string problem;
  std::vector<std::string> warnings;
  auto stage = Parse(asset->Text(), width, height, &problem, &warnings);
  // Logged before the result is checked, because FitToGrid may have added warnings before the
  // speed check refused the stage.
  for (const std::string& warning : warnings) {
    engine::Debug::LogWarning(fmt::format("#StageConfig::Load, stage '{}': {}", name, warning));
  }
  if (!stage) {
    engine::Debug::LogWarning(
        fmt::format("#StageConfig::Load, stage '{}' is ignored: {}; the level has no enemies or obstacles", name, problem));
    return nullptr;
  }
  return std::make_shared<const StageConfig>(std::move(*stage));
}

}  // namespace huebox
