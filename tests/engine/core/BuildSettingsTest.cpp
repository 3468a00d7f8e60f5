// Build settings: defaults from the content, the player's file over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "tests/support/TestWorld.h"

namespace {

// Reloads the build settings over temporary folders and checks which layer each value comes from:
// the content's defaults, the file in the data folder or the one in the configuration folder.
// Layers are merged key by key, so a file that names one key leaves the others alone. The paths
// and loaded settings are shared by the whole process, so each test saves the paths, and at its
// end restores them and reloads.
TEST(BuildSettings, ThePlayersFileIsWrittenOnceAndOverridesTheDefaults) {
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / "build-settings";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto previous = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(folder);
  engine::BuildSettings::Reload();
  // Kept to compare with after the unusable file further down.
  const std::string unit = engine::BuildSettings::GetString("ads.banner_unit_id");
  EXPECT_FALSE(unit.empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));

  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Reload reads the file.
  std::ofstream(folder / "settings.json") << R"({"ads.banner_unit_id": "mine", "network.port": 8080})";
  engine::BuildSettings::Reload();
  EXPECT_EQ(engine::BuildSettings::GetString("ads.banner_unit_id"), "mine");
  EXPECT_EQ(engine::BuildSettings::GetInt("network.port"), 8080);
  EXPECT_FALSE(engine::BuildSettings::GetString("ads.interstitial_unit_id").empty());  // the default stays
  EXPECT_EQ(engine::BuildSettings::GetInt("missing", 7), 7);

  // A settings file that is a device or far too large is ignored, not read.
  std::filesystem::remove(folder / "settings.json");
  // The old file had to be removed first, as a link cannot replace an existing name. /dev/zero has
  // no end, so reading it to the end would never finish.
  std::filesystem::create_symlink("/dev/zero", folder / "settings.json");
  testing_support::LogCapture log;
  engine::BuildSettings::Reload();
  // The value is the default again; "mine" from the previous load must not linger.
  EXPECT_EQ(engine::BuildSettings::GetString("ads.banner_unit_id"), unit);
  EXPECT_TRUE(log.Contains("settings.json"));

  engine::Application::SetPersistentDataPath(previous);
  engine::BuildSettings::Reload();
}

TEST(BuildSettings, TheConfigurationFolderWinsOverTheOldPlaceWhichIsStillRead) {
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const auto root = std::filesystem::path(tmp ? tmp : "/tmp") / "build-settings-xdg";
  std::filesystem::remove_all(root);
  const auto data = root / "data";
  const auto config = root / "config" / "huebox";
  std::filesystem::create_directories(data);
  const auto previousData = engine::Application::PersistentDataPath();
  const auto previousConfig = engine::Application::ConfigPath();
  engine::Application::SetPersistentDataPath(data);
  engine::Application::SetConfigPath(config);

  // Only the old file: its values count, and the new file starts as a copy of what is in force.
  std::ofstream(data / "settings.json") << R"({"ads.banner_unit_id": "old", "network.port": 1})";
  engine::BuildSettings::Reload();
  EXPECT_EQ(engine::BuildSettings::GetString("ads.banner_unit_id"), "old");
  // The test never creates the config folder, so Reload has to make both the folder and the file.
  ASSERT_TRUE(std::filesystem::exists(config / "settings.json"));
  // This replaces the copied file and drops its banner id, so the "old" found below can only come
  // from the data folder.
  std::ofstream(config / "settings.json") << R"({"network.port": 2})";
  engine::BuildSettings::Reload();
  EXPECT_EQ(engine::BuildSettings::GetString("ads.banner_unit_id"), "old");  // still read from the old place
  EXPECT_EQ(engine::BuildSettings::GetInt("network.port"), 2);               // the new place wins
  EXPECT_FALSE(engine::BuildSettings::GetString("ads.interstitial_unit_id").empty());

  engine::Application::SetPersistentDataPath(previousData);
  // If both paths were equal before, an empty path is set in place of a copy of the data path.
  engine::Application::SetConfigPath(previousConfig == previousData ? std::filesystem::path() : previousConfig);
  engine::BuildSettings::Reload();
}

}  // namespace
