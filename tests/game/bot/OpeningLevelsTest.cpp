// The level bot plays the real game, started from its splash scene the way
// the executable starts it, headless at a fixed frame time, through the
// opening levels: it wins each one and the game advances it to the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runner.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/AppManager.h"
#include "game/app/GameComponents.h"
#include "game/bot/AutoPlayer.h"
#include "game/level/LevelConfig.h"

namespace {

std::filesystem::path TempFolder(const char* name) {
  const char* dir = std::getenv("HUEBOX_TEST_TMP");
  std::filesystem::path folder = std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().c_str()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(AutoPlayer, WinsTheTwentyOpeningLevels) {
  constexpr int kLevels = 20;
  const auto data = TempFolder("bot-opening");
  engine::Application::SetPersistentDataPath(data);
  engine::PlayerPrefs::Open(data);
  engine::PlayerPrefs::SetInt("level_id", 1);
  huebox::RegisterGameComponents();
  TamberGameFramework::AppManager::OverrideSettings({});

  std::vector<huebox::LevelResult> results;
  engine::World world;
  engine::RunOptions run;
  run.headless = true;
  run.frames = 60LL * 60 * 40;  // 40 minutes of game: far more than twenty levels need
  run.onStart = [&](engine::World& w, engine::Window*) {
    ASSERT_TRUE(w.LoadSceneNow("SplashScene"));
    engine::SceneObject* hand = w.CreateObject("AutoPlayer");
    engine::SceneObject::DontDestroyOnLoad(hand);
    huebox::AutoPlayer::Options options;
    options.lastLevel = kLevels;
    options.maxAttempts = 3;
    hand->AddComponent<huebox::AutoPlayer>()->Configure(
        options, [&](const huebox::LevelResult& r) { results.push_back(r); }, [] { engine::Application::Quit(); });
  };
  engine::Runner runner(run);
  EXPECT_TRUE(runner.Run(world));
  engine::ads::SetProvider(nullptr);
  engine::Application::ClearQuitRequest();

  ASSERT_EQ(results.size(), std::size_t(kLevels));
  for (int i = 0; i < kLevels; ++i) {
    const huebox::LevelResult& r = results[std::size_t(i)];
    EXPECT_EQ(r.ID, i + 1);
    EXPECT_EQ(r.StageName, huebox::LevelConfig::Get()->GetLevel(i + 1).StageName);
    EXPECT_TRUE(r.won) << r.ToJsonLine();
    EXPECT_GE(r.swipes, 1) << r.ToJsonLine();
  }
  engine::PlayerPrefs::Close();
}

}  // namespace
