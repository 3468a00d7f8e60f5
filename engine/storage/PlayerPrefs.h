// Persistent preferences: int, float and text values by key, kept in the data
// folder. A write is durable when the call returns. Failures of the store
// throw engine::Exception. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  // Opens (or creates) the store under folder; the runner opens it in the data
  // folder at start-up. Without Open, values live in memory for the run.
  static void Open(const std::filesystem::path& folder);
  static void Close();

  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
