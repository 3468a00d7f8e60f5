/*
 * Turns a level result into one line of JSON and back, accepting a line only when each of the six
 * fields is present with the right JSON type.
 */
#include "game/bot/LevelResult.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace huebox {

std::string LevelResult::ToJsonLine() const {
  // An ordered object writes its keys in the order they are set here, not sorted by name.
  nlohmann::ordered_json line;
  line["ID"] = ID;
  line["StageName"] = StageName;
  line["won"] = won;
  line["attempts"] = attempts;
  // Kept to milliseconds, so 21.50049 is written as 21.5.
  line["sim_seconds"] = std::round(simSeconds * 1000.0) / 1000.0;
  line["swipes"] = swipes;
  return line.dump();
}

std::optional<LevelResult> LevelResult::FromJsonLine(const std::string& line) {
  // With exceptions turned off, malformed text comes back as a discarded value.
  const auto data = nlohmann::json::parse(line, nullptr, false);
  if (data.is_discarded() || !data.is_object()) return std::nullopt;
  // The order matters: indexing a const object by a missing key is undefined.
  const auto has = [&](const char* key, auto check) { return data.contains(key) && check(data[key]); };
  if (!has("ID", [](const auto& v) { return v.is_number_integer(); }) ||
      !has("StageName", [](const auto& v) { return v.is_string(); }) ||
      !has("won", [](const auto& v) { return v.is_boolean(); }) ||
      !has("attempts", [](const auto& v) { return v.is_number_integer(); }) ||
      !has("sim_seconds", [](const auto& v) { return v.is_number(); }) ||
      !has("swipes", [](const auto& v) { return v.is_number_integer(); })) {
    return std::nullopt;
  }
  LevelResult r;
  r.ID = data["ID"].get<int>();
  r.StageName = data["StageName"].get<std::string>();
  r.won = data["won"].get<bool>();
  r.attempts = data["attempts"].get<int>();
  r.simSeconds = data["sim_seconds"].get<double>();
  r.swipes = data["swipes"].get<int>();
  return r;
}

}  // namespace huebox
