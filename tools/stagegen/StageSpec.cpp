#include "tools/stagegen/StageSpec.h"

#include <cmath>

namespace huebox::stagegen {

nlohmann::ordered_json ToJson(const StageSpec& stage) {
  nlohmann::ordered_json monsters = nlohmann::ordered_json::array();
  for (const MonsterSpec& m : stage.monsters) {
    // Speeds are kept to two decimals so the files stay readable and stable.
    const double speed = std::round(double(m.Speed) * 100.0) / 100.0;
    monsters.push_back({{"X", m.X},
                        {"Y", m.Y},
                        {"MoveDirection", m.MoveDirection},
                        {"Speed", speed},
                        {"FirstOffset", m.FirstOffset},
                        {"SecondOffset", m.SecondOffset},
                        {"LightSource", m.LightSource}});
  }
  nlohmann::ordered_json obstacles = nlohmann::ordered_json::array();
  for (const ObstacleSpec& o : stage.obstacles) {
    obstacles.push_back({{"X", o.X}, {"Y", o.Y}, {"LightSource", o.LightSource}});
  }
  return {{"MonsterConfigs", monsters}, {"ObstacleConfigs", obstacles}};
}

std::optional<StageSpec> FromJson(const nlohmann::json& data, std::string* error) {
  try {
    StageSpec stage;
    for (const auto& m : data.at("MonsterConfigs")) {
      stage.monsters.push_back({m.at("X").get<int>(), m.at("Y").get<int>(), m.at("MoveDirection").get<int>(),
                                m.at("Speed").get<float>(), m.at("FirstOffset").get<int>(),
                                m.at("SecondOffset").get<int>(), m.at("LightSource").get<bool>()});
    }
    for (const auto& o : data.at("ObstacleConfigs")) {
      stage.obstacles.push_back({o.at("X").get<int>(), o.at("Y").get<int>(), o.at("LightSource").get<bool>()});
    }
    return stage;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace huebox::stagegen
