// Facts about the running application that any layer may ask: where its data
// lives, whether it keeps running in the background, and the request to quit.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Application {
 public:
  static std::string Version();
  // The writable folder for preferences, logs and downloaded bundles.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  // The folder for the settings the player edits; the data folder until set.
  static const std::filesystem::path& ConfigPath();
  static void SetConfigPath(std::filesystem::path path);
  static bool RunInBackground();
  static void SetRunInBackground(bool value);
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
