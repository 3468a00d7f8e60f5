// The level list: its opening, the forward half in size order, the mirrored
// half in a seeded shuffle with the dark flag inverted, and lookups.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/level/LevelConfig.h"

using huebox::LevelConfig;
using huebox::LevelConfigItem;

namespace {

// Builds the list through the shared LevelConfig, copies it and checks the copy by position. Index
// i holds ID i + 1: 0 to 19 are the opening, 20 to 312 the forward half and 313 to 605 the
// mirrored half, so 20 + 293 + 293 = 606. Build must copy before Dispose, which leaves the shared
// list empty; the last test relies on that emptiness before it calls Init itself.
std::vector<LevelConfigItem> Build() {
  auto* config = LevelConfig::Get();
  config->Init();
  std::vector<LevelConfigItem> copy = config->Levels();
  config->Dispose();
  return copy;
}

TEST(LevelConfig, SixHundredSixLevelsWithTheFixedOpening) {
  const auto levels = Build();
  ASSERT_EQ(levels.size(), 606u);
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].ID, int(i) + 1);
  EXPECT_EQ(LevelConfig::ToJsonLine(levels[0]),
            R"({"ID":1,"Width":11,"Height":11,"StageName":"Stage_1111_1","DarkEnabled":false})");
  EXPECT_EQ(levels[5].StageName, "Stage_1725_Move2");
  EXPECT_EQ(levels[5].Width, 17);
  EXPECT_EQ(levels[5].Height, 25);
  EXPECT_EQ(levels[10].StageName, "Stage_1111_Dark1");
  EXPECT_TRUE(levels[10].DarkEnabled);
  EXPECT_TRUE(levels[15].DarkEnabled);  // Stage_1111_DarkMove1
  // IDs 11 and 16 are missing here because they are the two dark levels checked above.
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20})
    EXPECT_FALSE(levels[std::size_t(id - 1)].DarkEnabled) << id;
  EXPECT_EQ(levels[19].StageName, "Stage_1725_3");
}

TEST(LevelConfig, TheForwardHalfCyclesThroughTheSizesWithoutRepeatingTheOpening) {
  const auto levels = Build();
  // Stage numbers go on from where the opening stopped: it ended with Stage_1725_3, so that size
  // resumes at 4. Four sizes make a round, so index 24 is back at 11 x 11.
  EXPECT_EQ(levels[20].StageName, "Stage_1111_5");
  EXPECT_EQ(levels[21].StageName, "Stage_1313_5");
  EXPECT_EQ(levels[22].StageName, "Stage_1717_2");
  EXPECT_EQ(levels[23].StageName, "Stage_1725_4");
  EXPECT_EQ(levels[24].StageName, "Stage_1111_6");
  EXPECT_EQ(levels[312].StageName, "Stage2_1725_20");
  // Once the other pools are dry the last 13 rounds hold the 17 x 25 pool alone.
  EXPECT_EQ(levels[298].StageName, "Stage2_1313_20");
  // rfind with position 0 matches only at the start of the name.
  for (int id = 301; id <= 313; ++id)
    EXPECT_EQ(levels[std::size_t(id - 1)].StageName.rfind("Stage2_1725_", 0), 0u) << id;
  // Sizes match the stage names.
  for (const auto& l : levels) {
    // Both sides have two digits, so 17 and 25 join to 1725, which must stand between underscores
    // in the name.
    const std::string size = std::to_string(l.Width) + std::to_string(l.Height);
    EXPECT_NE(l.StageName.find("_" + size.substr(0, 2) + (l.Height == 25 ? "25" : size.substr(2)) + "_"),
              std::string::npos)
        << l.StageName;
  }
}

TEST(LevelConfig, EveryOtherStageOnceInEachHalfLitInOneAndDarkInTheOther) {
  const auto levels = Build();
  std::set<std::string> opening;
  for (int i = 0; i < 20; ++i) opening.insert(levels[std::size_t(i)].StageName);
  std::map<std::string, bool> forward;
  for (int i = 20; i < 313; ++i) {
    const auto& l = levels[std::size_t(i)];
    // emplace reports false for a name already present, so a stage repeated within the half fails
    // here.
    EXPECT_TRUE(forward.emplace(l.StageName, l.DarkEnabled).second) << l.StageName;
    EXPECT_FALSE(opening.count(l.StageName)) << l.StageName;
    EXPECT_EQ(l.DarkEnabled, l.StageName.find("Dark") != std::string::npos);
  }
  std::set<std::string> mirrored;
  for (int i = 313; i < 606; ++i) {
    const auto& l = levels[std::size_t(i)];
    EXPECT_TRUE(mirrored.insert(l.StageName).second) << l.StageName;
    // This has to stop the test on a missing name, because the operator[] below would otherwise
    // add it and change the size of forward.
    ASSERT_TRUE(forward.count(l.StageName)) << l.StageName;
    EXPECT_NE(l.DarkEnabled, forward[l.StageName]) << l.StageName;
  }
  EXPECT_EQ(forward.size(), 293u);
  EXPECT_EQ(mirrored.size(), 293u);
  // The mirrored half is shuffled, not a copy of the forward order.
  int same = 0;
  // Each match adds 1. A shuffle leaves about one item in place on average, so the limit of 50 is
  // generous.
  for (int i = 0; i < 293; ++i) same += levels[std::size_t(20 + i)].StageName == levels[std::size_t(313 + i)].StageName;
  EXPECT_LT(same, 50);
}

TEST(LevelConfig, TwoBuildsGiveTheSameListAndLookupsClamp) {
  const auto first = Build();
  const auto second = Build();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // The shuffle must not depend on the run, or a level number would mean a different stage each
    // time.
    EXPECT_EQ(first[i].StageName, second[i].StageName);
    EXPECT_EQ(first[i].DarkEnabled, second[i].DarkEnabled);
  }
  auto* config = LevelConfig::Get();
  EXPECT_EQ(config->GetLevel(5).ID, 0);  // an empty list answers an empty item
  config->Init();
  EXPECT_EQ(config->GetLevel(0).ID, 1);
  // IDs below 1 give the first level and IDs past the end give the last, so 1000 answers 606.
  EXPECT_EQ(config->GetLevel(-4).ID, 1);
  EXPECT_EQ(config->GetLevel(1).ID, 1);
  EXPECT_EQ(config->GetLevel(1000).ID, 606);
  EXPECT_TRUE(config->IsFinalLevel(606));
  EXPECT_FALSE(config->IsFinalLevel(605));
  config->Dispose();
}

}  // namespace
