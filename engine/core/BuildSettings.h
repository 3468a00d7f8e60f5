// Settings of the build that belong to the publisher, not to the code: ad
// unit ids, the leaderboard id, links, server addresses. Defaults come from
// the content ("Settings/Build.json"); a "settings.json" in the data folder,
// written with the defaults on first use, overrides them key by key.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class BuildSettings {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int GetInt(const std::string& key, int fallback = 0);
  static bool GetBool(const std::string& key, bool fallback = false);
  // Forgets what was read, so the next lookup reads the files again.
  static void Reload();

 private:
  static const nlohmann::json& Values();
};

}  // namespace engine
