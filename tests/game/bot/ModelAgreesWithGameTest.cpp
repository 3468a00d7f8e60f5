// The grid model and the running game agree: the bot plays a few levels of
// every size in the real game, and whenever a trail closes every grid cell
// shows the model's state (claimed, trail or open), and the reported
// progress is the model's share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runner.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/AppManager.h"
#include "framework/core/EventReceiver.h"
#include "game/app/GameComponents.h"
#include "game/bot/AutoPlayer.h"
#include "game/level/CellActor.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelController.h"
#include "game/shared/events/GameEvents.h"

namespace {

// Plays each grid size in a world and runner of its own, starting from a stored level number.
// Every progress event reaches CheckLevel while the game runs, and CheckLevel adds its findings to
// one Agreement shared by all the runs. The totals are judged only after the last size, so a
// mismatch does not stop the play.
constexpr int kPerSize = 3;

// Deletes whatever the folder held, so saved progress from an earlier run cannot change this one;
// the name must therefore belong to one test alone.
std::filesystem::path TempFolder(const char* name) {
  const char* dir = std::getenv("HUEBOX_TEST_TMP");
  std::filesystem::path folder =
      std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().c_str()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The first three levels of each grid size after the opening levels (they come in size order).
std::vector<int> LevelsOfEachSize() {
  auto* config = huebox::LevelConfig::Get();
  if (config->Levels().empty()) config->Init();
  std::map<std::pair<int, int>, int> seen;
  std::vector<int> levels;
  for (const auto& item : config->Levels()) {
    if (item.ID <= 20) continue;
    int& count = seen[{item.Width, item.Height}];
    // A size not seen before starts at 0, so counts 0, 1 and 2 pass and later levels of that size
    // are only counted.
    if (count++ < kPerSize) levels.push_back(item.ID);
  }
  return levels;
}

// checks is kept beside the mismatches because zero mismatches would also result from never
// comparing anything.
struct Agreement {
  int checks = 0;
  int cellMismatches = 0;
  int progressMismatches = 0;
};

void CheckLevel(Agreement& a, float progress) {
  auto* level = engine::World::Current().FindObjectOfType<huebox::LevelController>();
  if (!level) return;
  const huebox::GridModel& grid = level->Grid();
  ++a.checks;
  for (const huebox::CellActor* cell : level->Cells()) {
    const huebox::CellState s = grid.At(cell->GridPosition.x, cell->GridPosition.y);
    const bool claimed = s == huebox::CellState::Claimed;
    const bool trail = s == huebox::CellState::Trail;
    // Both flags must fit, so an open cell has to show neither claimed nor trail.
    if (cell->IsDrawn != claimed || cell->IsDrawing != trail) {
      ADD_FAILURE() << "level " << level->ConfigItem().ID << ": cell " << cell->GridPosition.ToString() << " shows "
                    << cell->IsDrawn << "/" << cell->IsDrawing << ", the model holds " << int(s);
      ++a.cellMismatches;
    }
  }
  int actorsClaimed = 0;
  for (const huebox::CellActor* cell : level->Cells()) actorsClaimed += cell->IsDrawn ? 1 : 0;
  // Enemies count as if their cells were claimed: 40 claimed cells and 2 enemies on 100 cells give
  // 0.42. The comparison below is exact, so the order of this arithmetic matters.
  const float expected = float(actorsClaimed + int(level->Enemies().size())) / float(level->Cells().size());
  if (progress != expected) ++a.progressMismatches;
}

TEST(ModelAndGame, AgreeOnEveryCellAfterEachClosedTrailOnLevelsOfEachSize) {
  const auto data = TempFolder("bot-model");
  engine::Application::SetPersistentDataPath(data);
  engine::PlayerPrefs::Open(data);
  huebox::RegisterGameComponents();
  TamberGameFramework::AppManager::OverrideSettings({});
  const std::vector<int> levels = LevelsOfEachSize();
  ASSERT_EQ(levels.size(), std::size_t(4 * kPerSize)) << "four sizes";

  Agreement agreement;
  int won = 0;
  for (std::size_t i = 0; i < levels.size(); i += kPerSize) {
    // The bot plays on from the first level to lastLevel, so the three must be consecutive, such
    // as 21, 22 and 23; a gap would bring in levels that were not picked.
    ASSERT_EQ(levels[i + kPerSize - 1], levels[i] + kPerSize - 1) << "a size's first levels follow each other";
    engine::PlayerPrefs::SetInt("level_id", levels[i]);
    engine::World world;
    TamberGameFramework::EventReceiver receiver;
    receiver.SubscribeToEvent(huebox::UIGameRefreshProgressEvent::EVENT_NAME, [&](TamberGameFramework::BaseEvent& e) {
      CheckLevel(agreement, static_cast<huebox::UIGameRefreshProgressEvent&>(e).Progress);
    });
    engine::RunOptions run;
    run.headless = true;
    // A cap of ten minutes of game at 60 frames a second; normally the bot's own quit ends the run
    // sooner.
    run.frames = 60LL * 60 * 10;
    run.onStart = [&](engine::World& w, engine::Window*) {
      ASSERT_TRUE(w.LoadSceneNow("SplashScene"));
      engine::SceneObject* hand = w.CreateObject("AutoPlayer");
      // The bot must outlive the splash scene, since the levels are played after it.
      engine::SceneObject::DontDestroyOnLoad(hand);
      huebox::AutoPlayer::Options options;
      options.lastLevel = levels[i + kPerSize - 1];
      options.maxAttempts = 3;
      hand->AddComponent<huebox::AutoPlayer>()->Configure(
          options, [&](const huebox::LevelResult& r) { won += r.won ? 1 : 0; }, [] { engine::Application::Quit(); });
    };
    engine::Runner runner(run);
    EXPECT_TRUE(runner.Run(world));
    receiver.UnsubscribeFromAllEvents();
    engine::ads::SetProvider(nullptr);
    // The bot ended this run by asking to quit; the request is cleared so that it does not carry
    // over to the next size.
    engine::Application::ClearQuitRequest();
  }
  EXPECT_EQ(won, int(levels.size()));
  EXPECT_GE(agreement.checks, 3 * int(levels.size())) << "every level takes a few trails";
  EXPECT_EQ(agreement.cellMismatches, 0);
  EXPECT_EQ(agreement.progressMismatches, 0);
  engine::PlayerPrefs::Close();
}

}  // namespace
