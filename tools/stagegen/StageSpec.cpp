/*
 * Reads a stage from parsed JSON, all or nothing: at() and get() throw on the first missing key or
 * wrong type, and the single catch discards the partly filled stage.
 */
#include "tools/stagegen/StageSpec.h"

namespace huebox::stagegen {

std::optional<StageSpec> FromJson(const nlohmann::json& data, std::string* error) {
  try {
    StageSpec stage;
    for (const auto& m : data.at("MonsterConfigs")) {
      // get<int>() takes fractions too and truncates them: 3.7 becomes 3.
      stage.monsters.push_back({m.at("X").get<int>(), m.at("Y").get<int>(), m.at("MoveDirection").get<int>(),
                                m.at("Speed").get<float>(), m.at("FirstOffset").get<int>(),
                                m.at("SecondOffset").get<int>(), m.at("LightSource").get<bool>()});
    }
    for (const auto& o : data.at("ObstacleConfigs")) {
      stage.obstacles.push_back({o.at("X").get<int>(), o.at("Y").get<int>(), o.at("LightSource").get<bool>()});
    }
    return stage;
  } catch (const nlohmann::json::exception& e) {
    // Callers that don't need the reason may pass null.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace huebox::stagegen
