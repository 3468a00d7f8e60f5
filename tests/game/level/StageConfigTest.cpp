// Stage descriptions: what parses, what is refused and why, and what a level
// makes of a stage it finds, a stage it lacks and a stage it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/ContentFiles.h"

#include "game/level/EnemyActor.h"
#include "tests/game/level/LevelFixture.h"

using namespace huebox;

namespace {

// Checks stage descriptions from JSON text to the built level. The parser tests feed text and a
// grid size to StageConfig::Parse and look at the resulting actors, the reason for a refusal, or
// the warnings about actors left out. The load test goes through files under a temporary content
// root and reads the outcome from the log. The level tests then count enemies, walls and cells,
// either for a stage named in the content through ContentLevel or for text handed to Start.
TEST(StageConfigParse, ReadsEveryFieldWithNumbersOrNamesForDirections) {
  std::string problem;
  const auto stage = StageConfig::Parse(R"({
      "MonsterConfigs": [
        {"X": 5, "Y": 7, "MoveDirection": 1, "Speed": 2.5, "FirstOffset": 3, "SecondOffset": -2, "LightSource": true},
        {"X": 2, "Y": 3, "MoveDirection": "UP_DOWN", "Speed": 1, "FirstOffset": 2},
        {"X": 9, "Y": 9}],
      "ObstacleConfigs": [{"X": 4, "Y": 7, "LightSource": true}]})",
                                        11, 11, &problem);
  ASSERT_TRUE(stage) << problem;
  ASSERT_EQ(stage->MonsterConfigs.size(), 3u);
  const MonsterConfig& m = stage->MonsterConfigs[0];
  EXPECT_EQ(m.X, 5);
  EXPECT_EQ(m.Y, 7);
  EXPECT_EQ(m.MoveDirection, MoveDirections::LEFT_RIGHT);
  EXPECT_FLOAT_EQ(m.Speed, 2.5f);
  EXPECT_EQ(m.FirstOffset, 3);
  EXPECT_EQ(m.SecondOffset, -2);
  EXPECT_TRUE(m.LightSource);
  EXPECT_EQ(stage->MonsterConfigs[1].MoveDirection, MoveDirections::UP_DOWN);
  // The second monster gives no SecondOffset and the third no MoveDirection, so these two checks
  // pin the defaults for absent fields.
  EXPECT_EQ(stage->MonsterConfigs[1].SecondOffset, 0);
  EXPECT_EQ(stage->MonsterConfigs[2].MoveDirection, MoveDirections::NONE);
  ASSERT_EQ(stage->ObstacleConfigs.size(), 1u);
  EXPECT_TRUE(stage->ObstacleConfigs[0].LightSource);
  EXPECT_TRUE(StageConfig::Parse("{}", 11, 11, &problem)) << "an empty stage is a stage without actors";
}

// One fault anywhere refuses the whole stage. Several rows guard number handling: 4294967300 is
// 2^32 + 4 and would become a plausible 4 if cut to 32 bits, and the offsets 2147483647 and
// -2147483648 are the ends of the int range, where adding or negating could overflow. The patrol
// without a speed appears twice to check two parts of one message.
TEST(StageConfigParse, RefusesBrokenDescriptionsWithTheReason) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {R"({"MonsterConfigs": [)", "not valid JSON"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"MonsterConfigs": {"X": 1}})", "MonsterConfigs is not a list"},
      {R"({"MonsterConfigs": [{"X": "5", "Y": 5}]})", "monster 0 has a X that is not a whole number"},
      {R"({"MonsterConfigs": [{"X": 5}]})", "monster 0 has no Y"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "LightSource": 1}]})", "not true or false"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": "SIDEWAYS"}]})", "unknown MoveDirection"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "Speed": -1}]})", "Speed below 0"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": 1, "FirstOffset": 2}]})", "patrols with a Speed of 0"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": 1, "FirstOffset": 2}]})", "monster 0 patrols"},
      {R"({"ObstacleConfigs": [{"X": 3, "Y": 4294967300}]})", "out of range"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": 1, "FirstOffset": 2, "Speed": 1e30}]})",
       "Speed above 100"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "Speed": 1e300}]})", "Speed above 100"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": 1, "FirstOffset": 2147483647, "Speed": 2}]})",
       "longer than 1000 cells"},
      {R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": 2, "SecondOffset": -2147483648, "Speed": 2}]})",
       "longer than 1000 cells"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(StageConfig::Parse(c.text, 11, 11, &problem)) << c.text;
    // Looks for the reason as a part of the message, so the wording around it may change freely.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.text << " -> " << problem;
  }
}

// On an 11 by 11 grid, coordinates run from 0 to 10 and the playable interior from 1 to 9.
// Monsters need an interior cell, so those at X 0 and Y 10 go. Obstacles need only be on the grid,
// so X 10 and Y 0 stay while Y 11 and X -1 go.
TEST(StageConfigParse, LeavesOutOnlyTheActorsALevelCannotBuildAndNamesThem) {
  std::string problem;
  std::vector<std::string> warnings;
  const auto stage = StageConfig::Parse(R"({
      "MonsterConfigs": [{"X": 5, "Y": 5}, {"X": 0, "Y": 5}, {"X": 4, "Y": 10}],
      "ObstacleConfigs": [{"X": 10, "Y": 3}, {"X": 3, "Y": 0}, {"X": 3, "Y": 11}, {"X": -1, "Y": 4}, {"X": 2, "Y": 2}]})",
                                        11, 11, &problem, &warnings);
  // Leaving actors out is not a refusal: the stage still parses and the details go to the
  // warnings.
  ASSERT_TRUE(stage) << problem;
  ASSERT_EQ(stage->MonsterConfigs.size(), 1u);
  EXPECT_EQ(stage->MonsterConfigs[0].X, 5);
  // Obstacles on the border ring stay: they are walls without a cell.
  ASSERT_EQ(stage->ObstacleConfigs.size(), 3u);
  // The obstacles that stay keep their order from the text.
  EXPECT_EQ(stage->ObstacleConfigs[0].X, 10);
  EXPECT_EQ(stage->ObstacleConfigs[1].Y, 0);
  EXPECT_EQ(stage->ObstacleConfigs[2].X, 2);
  // Demands exactly four warnings in this order, monsters before obstacles. The numbers are
  // positions in the text, counted before anything is left out, so a stage's writer can find the
  // entry.
  EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("monster 1 at (0, 5) is outside the playable interior"),
                                             testing::HasSubstr("monster 2 at (4, 10)"),
                                             testing::HasSubstr("obstacle 2 at (3, 11) is off the grid"),
                                             testing::HasSubstr("obstacle 3 at (-1, 4)")));
  // Read keeps every entry, wherever it stands.
  const auto all = StageConfig::Read(R"({"MonsterConfigs": [{"X": 0, "Y": 5}], "ObstacleConfigs": [{"X": 3, "Y": 99}]})",
                                     &problem);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->MonsterConfigs.size(), 1u);
  EXPECT_EQ(all->ObstacleConfigs.size(), 1u);
}

// A level that reads its stage from the content, as normal play does.
class ContentLevel : public LevelController {
 public:
  // Must run before the level's first step, as Play does, so that the stage name is in place when
  // the level builds itself.
  void Use(const std::string& stageName) {
    LevelConfigItem item;
    item.ID = 1;
    item.Width = 11;
    item.Height = 11;
    item.StageName = stageName;
    SetConfigItem(item);
  }
};

class StageLoadTest : public level_testing::LevelTest {
 protected:
  // The level is configured, given its scene and then stepped once, so the tests receive it
  // already built. The scene object owns the component, so callers must not delete it.
  ContentLevel* Play(const std::string& stageName) {
    auto* content = engine::SceneObject::Create("Level")->AddComponent<ContentLevel>();
    content->Use(stageName);
    content->SetParentScene(scene);
    tw.Step();
    return content;
  }
};

TEST_F(StageLoadTest, AShippedStagePlacesItsEnemiesAndRecordsTheirSpread) {
  auto* content = Play("Stage_1111_1");
  ASSERT_NE(content->ExtraConfig(), nullptr);
  ASSERT_EQ(content->Enemies().size(), content->ExtraConfig()->MonsterConfigs.size());
  const MonsterConfig& first = content->ExtraConfig()->MonsterConfigs.front();
  EXPECT_EQ(content->Enemies().front()->GridPosition, (GridPosition{first.X, first.Y}));
  // The range holds the lowest X in x and the highest in y, so the first enemy has to lie between
  // them.
  EXPECT_LE(content->XRange().x, first.X);
  EXPECT_GE(content->XRange().y, first.X);
}

TEST_F(StageLoadTest, AMissingStageGivesOnlyTheGridAndTheCube) {
  testing_support::LogCapture log;
  auto* content = Play("Stage_None");
  EXPECT_EQ(content->ExtraConfig(), nullptr);
  EXPECT_TRUE(content->Enemies().empty());
  EXPECT_TRUE(content->ObstacleWalls().empty());
  EXPECT_EQ(content->Cells().size(), 81u);
  EXPECT_NE(content->ControlPlayer, nullptr);
  // With no enemy to record, each range keeps its inverted start, lowest at INT32_MAX and highest
  // at INT32_MIN. Code that uses a range has to expect this on a stage without enemies.
  EXPECT_EQ(content->XRange(), glm::ivec2(INT32_MAX, INT32_MIN));
  EXPECT_EQ(content->YRange(), glm::ivec2(INT32_MAX, INT32_MIN));
}

TEST(StageConfigLoad, AMonsterOffTheInteriorIsWarnedAboutByNameAndOnlyItIsLeftOut) {
  testing_support::TestWorld tw;
  // The content root is shared by the whole process, so the old one is kept to be put back.
  const std::filesystem::path saved = engine::ContentRoot();
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const std::filesystem::path root = (tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) / "bad-stages";
  std::filesystem::create_directories(root / "StageConfigs");
  // The stream is a temporary that closes at the end of the statement, so the file is fully
  // written before Load reads it. Opening it also empties a file left by an earlier run.
  std::ofstream(root / "StageConfigs" / "Stage_Broken.json")
      << R"({"MonsterConfigs": [{"X": 1, "Y": 99}, {"X": 2, "Y": 3}], "ObstacleConfigs": [{"X": 4, "Y": 4}]})";
  std::ofstream(root / "StageConfigs" / "Stage_Refused.json") << R"({"MonsterConfigs": [{"X": "1", "Y": 2}]})";
  engine::SetContentRoot(root);
  testing_support::LogCapture log;
  const auto stage = StageConfig::Load("Stage_Broken", 11, 11);
  const auto refused = StageConfig::Load("Stage_Refused", 11, 11);
  // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and later
  // tests would then read from the temporary root.
  engine::SetContentRoot(saved);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->MonsterConfigs.size(), 1u);
  EXPECT_EQ(stage->ObstacleConfigs.size(), 1u);
  EXPECT_TRUE(log.Contains("stage 'Stage_Broken': monster 0 at (1, 99) is outside the playable interior"));
  // A refused stage comes back as null with its reason in the log, whereas a stage that merely
  // lost an actor is still returned.
  EXPECT_EQ(refused, nullptr);
  EXPECT_TRUE(log.Contains("stage 'Stage_Refused' is ignored: monster 0 has a X that is not a whole number"));
}

TEST_F(StageLoadTest, AnObstacleOnTheBorderRingIsBuiltAsAWallAndTakesNoCell) {
  Start(11, 11, {}, R"({"ObstacleConfigs": [{"X": 0, "Y": 5}, {"X": 4, "Y": 10}, {"X": 4, "Y": 7}]})");
  EXPECT_EQ(level->ObstacleWalls().size(), 3u);
  // Of the three obstacles only (4, 7) is inside the border, so 81 cells become 80.
  EXPECT_EQ(level->Cells().size(), 80u);
  EXPECT_TRUE(level->HasWall(0, 5));
}

TEST_F(StageLoadTest, ObstaclesTakeTheirCellsOutOfTheGrid) {
  Start(11, 11, {}, R"({"ObstacleConfigs": [{"X": 4, "Y": 7}, {"X": 6, "Y": 2, "LightSource": true}]})");
  EXPECT_EQ(level->ObstacleWalls().size(), 2u);
  EXPECT_EQ(level->CellAt(4, 7), nullptr);
  EXPECT_EQ(level->CellAt(6, 2), nullptr);
  EXPECT_TRUE(level->HasWall(4, 7));
  // Both obstacles are inside, which leaves 81 - 2 cells.
  EXPECT_EQ(level->Cells().size(), 79u);
}

}  // namespace
