// Normal play's level controller: which level it plays, how it frames and
// lights it, and what a win stores and posts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/shared/lighting/LightingLayer.h"
#include "game/level/DungeonController.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/support/FullDisk.h"

using namespace huebox;

namespace {

// Cuts the controller off from its surroundings: scores are recorded where they would be posted,
// and the device quality is whatever the test sets.
class RecordingDungeon : public DungeonController {
 public:
  std::vector<std::int32_t> posted;
  TamberGameFramework::eDeviceQualityLevels quality = TamberGameFramework::eDeviceQualityLevels::HIGH;

 protected:
  void PostScore(std::int32_t score) override { posted.push_back(score); }
  TamberGameFramework::eDeviceQualityLevels DeviceQuality() const override { return quality; }
};

class DungeonTest : public level_testing::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    LevelConfig::Get()->Init();
    // A level stored by an earlier test would change which level is played, so the key is removed
    // both before and after each test.
    engine::PlayerPrefs::DeleteKey("level_id");
    AddCameraAndLighting();
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteKey("level_id");
    // Existing may return null, so the configuration is only disposed of if there is one.
    if (auto* levels = LevelConfig::Existing()) levels->Dispose();
    LevelTest::TearDown();
  }
  // Starts a level as the scene would. The stored level, the quality and the parent scene must all
  // be in place before the step, after which the controller has chosen its level. Without a stored
  // value the key is left as it is, not cleared.
  RecordingDungeon* Play(std::optional<int> stored, TamberGameFramework::eDeviceQualityLevels quality =
                                                        TamberGameFramework::eDeviceQualityLevels::HIGH) {
    if (stored) engine::PlayerPrefs::SetInt("level_id", *stored);
    auto* dungeon = engine::SceneObject::Create("Level")->AddComponent<RecordingDungeon>();
    dungeon->quality = quality;
    dungeon->SetParentScene(scene);
    tw.Step();
    return dungeon;
  }
};

TEST_F(DungeonTest, PlaysTheStoredLevelAndAWinStoresTheNextAndPostsTheWonOne) {
  const struct {
    // The case without a stored level has to come first, since each later one writes the key. A
    // stored 900 lies past the end: the final level is played and the 900 is kept.
    std::optional<int> stored;
    int played;
    int storedAfterWin;
    std::vector<std::int32_t> posted;
  } cases[] = {
      {std::nullopt, 1, 2, {1}}, {0, 1, 2, {1}},
      {37, 37, 38, {37}},        {606, 606, 606, {}},  // the final level: stays, posts nothing
      {900, 606, 900, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.played);
    RecordingDungeon* dungeon = Play(c.stored);
    EXPECT_EQ(dungeon->ConfigItem().ID, c.played);
    ASSERT_TRUE(dungeon->GameWin());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", -1), c.storedAfterWin);
    EXPECT_EQ(dungeon->posted, c.posted);
    EXPECT_FALSE(dungeon->GameWin());
    EXPECT_EQ(dungeon->posted, c.posted) << "a second win posts nothing";
    dungeon->Cleanup();
    engine::SceneObject::Destroy(&dungeon->GetSceneObject());
    // The step lets the old level go before the next case creates its own.
    tw.Step();
  }
}

// On a full disk a win still moves the player on: the next level is kept for the
// run, the failure is logged once, and it is stored as soon as the disk takes it.
TEST_F(DungeonTest, AWinOnAFullDiskAdvancesForTheRunAndIsStoredLater) {
  testing_support::FullDisk disk;
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  // The folder carries the test's name, so tests running side by side do not share one, and it is
  // emptied first in case an earlier run left files.
  const auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / (std::string("dungeon-") + info->name());
  std::filesystem::remove_all(folder);
  engine::PlayerPrefs::Open(folder);
  ASSERT_TRUE(engine::PlayerPrefs::IsPersistent());
  testing_support::LogCapture log;
  // Plays whatever level the preferences or the run remember, wins it and tears it down, so the
  // next call shows what the win left behind.
  auto winAndRestart = [&](int expectedLevel) {
    RecordingDungeon* dungeon = Play(std::nullopt);
    EXPECT_EQ(dungeon->ConfigItem().ID, expectedLevel);
    EXPECT_TRUE(dungeon->GameWin());
    dungeon->Cleanup();
    engine::SceneObject::Destroy(&dungeon->GetSceneObject());
    tw.Step();
  };
  // Written while the disk still takes it, so 6 is what stays stored when the later writes fail.
  engine::PlayerPrefs::SetInt("level_id", 6);
  disk.SetFull(true);
  winAndRestart(6);
  winAndRestart(7);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  // Two wins have moved play on to level 8, yet the stored value is still 6.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", -1), 6);
  disk.SetFull(false);
  winAndRestart(8);
  // With space again, level 8 is played and its win stores 9.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", -1), 9);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(folder);
}

TEST_F(DungeonTest, TheCameraLooksFromBelowAtTheGridsCentreCell) {
  const struct {
    // The centre cell is half the size rounded down: 11 x 11 gives 5, 5 and 17 x 25 gives 8, 12.
    // The camera shares the target's x, while its y of -22 and z of -100 are the same for both
    // sizes.
    int level;  // 11 x 11, 17 x 25
    glm::vec3 position;
    glm::vec3 target;
  } cases[] = {{1, {5, -22, -100}, {5, 5, 0}}, {6, {8, -22, -100}, {8, 12, 0}}};
  CameraAdjuster* adjuster = scene->GetCameraAdjuster();
  ASSERT_NE(adjuster, nullptr);
  adjuster->SetEnabled(false);  // its framing steps start from here; they are tested with it
  for (const auto& c : cases) {
    RecordingDungeon* dungeon = Play(c.level);
    ASSERT_EQ(dungeon->ConfigItem().ID, c.level);
    EXPECT_EQ(adjuster->GetTransform().Position(), c.position);
    EXPECT_EQ(adjuster->LookTarget()->Position(), c.target);
    dungeon->Cleanup();
    engine::SceneObject::Destroy(&dungeon->GetSceneObject());
    tw.Step();
  }
}

TEST_F(DungeonTest, OnlyDarkLevelsAreDarkenedAndNotOnLowDevices) {
  using Q = TamberGameFramework::eDeviceQualityLevels;
  const int lit = 1;
  const int dark = 11;
  const struct {
    int level;
    Q quality;
    bool active;
  } cases[] = {{lit, Q::HIGH, false}, {dark, Q::HIGH, true}, {dark, Q::MEDIUM, true}, {dark, Q::LOW, false}};
  for (const auto& c : cases) {
    RecordingDungeon* dungeon = Play(c.level, c.quality);
    // Guards the two constants above: if the configuration changes which levels are dark, this
    // fails before the lighting checks mislead.
    ASSERT_EQ(dungeon->ConfigItem().DarkEnabled, c.level == dark);
    // The layer needs both a dark level and a quality above LOW, whereas the cube's own light
    // below depends on the level alone.
    EXPECT_EQ(scene->LightLayer()->GetSceneObject().ActiveSelf(), c.active) << c.level << " " << int(c.quality);
    EXPECT_EQ(dungeon->ControlPlayer->Light() != nullptr, c.level == dark) << "the cube carries its light";
    if (c.active) {
      dungeon->GameWin();
      EXPECT_FALSE(scene->LightLayer()->IsOn()) << "a win fades the darkness out";
    }
    dungeon->Cleanup();
    engine::SceneObject::Destroy(&dungeon->GetSceneObject());
    tw.Step();
  }
}

}  // namespace
