// Every shipped stage description: it loads, keeps the stage rules, and is
// exactly what the generator makes from its seed (so the content can be remade).
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ContentFiles.h"
#include "game/level/stage/StageWriter.h"
#include "tools/stagegen/StageGenerator.h"
#include "tools/stagegen/StageRules.h"

namespace sg = huebox::stagegen;

namespace {

nlohmann::json Seeds() {
  std::ifstream in(std::filesystem::path(HUEBOX_SOURCE_DIR) / "tools/stagegen/seeds.json");
  return nlohmann::json::parse(in);
}

TEST(StageContent, EveryStageLoadsKeepsTheRulesAndMatchesItsGenerator) {
  const auto seeds = Seeds();
  int checked = 0;
  for (const sg::StageName& stage : sg::AllStages()) {
    SCOPED_TRACE(stage.name);
    const auto path = engine::ContentPath("StageConfigs/" + stage.name, ".json");
    ASSERT_TRUE(path);
    const auto text = engine::ReadTextFile(*path);
    ASSERT_TRUE(text) << "missing " << path->string();
    const auto data = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(data.is_discarded());
    std::string error;
    const auto spec = sg::FromJson(data, &error);
    ASSERT_TRUE(spec) << error;
    EXPECT_THAT(sg::CheckStage(stage, *spec), testing::IsEmpty());
    const std::uint64_t seed = seeds.contains(stage.name) ? seeds[stage.name].get<std::uint64_t>() : 1;
    EXPECT_EQ(huebox::WriteStage(sg::ToStageConfig(sg::GenerateStage(stage, seed))), *text) << "remake it with huebox-stagegen";
    ++checked;
  }
  EXPECT_EQ(checked, 320);
}

TEST(StageRules, CatchTheFaultsTheyArePutThereFor) {
  const sg::StageName stage = *sg::FindStage("Stage_1111_Move1");  // 11 x 11, start (5, 1)
  struct Case {
    const char* what;
    sg::StageSpec spec;
    const char* problem;
  };
  const sg::MonsterSpec patrol{5, 6, 1, 2.0f, 2, -2, false};
  const Case cases[] = {
      {"outside", {{{0, 6, 1, 2.0f, 2, 0, false}}, {}}, "outside the interior"},
      {"through the start", {{{5, 4, 2, 2.0f, 0, -3, false}}, {}}, "reaches the start zone"},
      {"patrols out", {{{8, 6, 1, 2.0f, 3, -1, false}}, {}}, "patrols out"},
      {"still in a moving stage", {{{5, 6, 0, 0.0f, 0, 0, false}}, {}}, "stands still"},
      {"shared cell", {{patrol}, {{5, 6, false}}}, "share"},
      {"wall across", {{patrol}, {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}}}, "cut the grid"},
      {"too many lights", {std::vector<sg::MonsterSpec>(8, sg::MonsterSpec{5, 6, 1, 2.0f, 2, -2, true}), {}}, "lights"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(sg::CheckStage(stage, c.spec), testing::Contains(testing::HasSubstr(c.problem)));
  }
  EXPECT_THAT(sg::CheckStage(stage, {{patrol}, {}}), testing::IsEmpty());
}

TEST(StageGenerator, DifficultyRisesAlongASeriesAndInTheSecondSeries) {
  const auto first = sg::BudgetFor(*sg::FindStage("Stage_1725_1"));
  const auto last = sg::BudgetFor(*sg::FindStage("Stage_1725_22"));
  const auto second = sg::BudgetFor(*sg::FindStage("Stage2_1725_1"));
  EXPECT_LT(first.enemies, last.enemies);
  EXPECT_LE(first.obstacles, last.obstacles);
  EXPECT_GT(second.enemies, first.enemies);
  const auto slow = sg::BudgetFor(*sg::FindStage("Stage_1313_Move1"));
  const auto fast = sg::BudgetFor(*sg::FindStage("Stage_1313_Move20"));
  EXPECT_LT(slow.speedMax, fast.speedMax);
  EXPECT_LT(slow.longestLeg, fast.longestLeg);
}

}  // namespace
