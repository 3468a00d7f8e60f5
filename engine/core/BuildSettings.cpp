#include "engine/core/BuildSettings.h"

#include <fstream>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex lock;
std::optional<nlohmann::json> cache;

// Far above any real settings file; a larger one (or a device) is not read.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

nlohmann::json ReadObject(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) &&
      (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxSettingsBytes)) {
    Debug::LogWarning(fmt::format("Settings file '{}' is not a regular file of at most {} bytes; it is ignored",
                                  path.filename().string(), kMaxSettingsBytes));
    return nlohmann::json::object();
  }
  const auto text = ReadTextFile(path);
  if (!text) return nlohmann::json::object();
  auto data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    Debug::LogWarning(fmt::format("Settings file '{}' is not a JSON object; it is ignored", path.string()));
    return nlohmann::json::object();
  }
  return data;
}

void Override(nlohmann::json& values, const std::filesystem::path& file) {
  const nlohmann::json overrides = ReadObject(file);  // kept alive for the loop below
  for (const auto& [key, value] : overrides.items()) values[key] = value;
}

// Defaults from the content, then the file in the data folder (where earlier
// versions kept it), then the one in the configuration folder, key by key.
nlohmann::json Load() {
  nlohmann::json values = nlohmann::json::object();
  if (const auto defaults = ContentPath("Settings/Build", ".json")) values = ReadObject(*defaults);
  const auto oldFile = Application::PersistentDataPath() / "settings.json";
  const auto userFile = Application::ConfigPath() / "settings.json";
  std::error_code error;
  if (oldFile != userFile && std::filesystem::exists(oldFile, error)) Override(values, oldFile);
  if (!std::filesystem::exists(userFile, error)) {
    std::filesystem::create_directories(userFile.parent_path(), error);
    std::ofstream out(userFile);  // the player's copy to edit, with what was in force
    if (out) out << values.dump(2) << '\n';
    return values;
  }
  Override(values, userFile);
  return values;
}

}  // namespace

const nlohmann::json& BuildSettings::Values() {
  std::lock_guard guard(lock);
  if (!cache) cache = Load();
  return *cache;
}

void BuildSettings::Reload() {
  std::lock_guard guard(lock);
  cache.reset();
}

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) {
  const auto& values = Values();
  const auto it = values.find(key);
  return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int BuildSettings::GetInt(const std::string& key, int fallback) {
  const auto& values = Values();
  const auto it = values.find(key);
  return it != values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool BuildSettings::GetBool(const std::string& key, bool fallback) {
  const auto& values = Values();
  const auto it = values.find(key);
  return it != values.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace engine
