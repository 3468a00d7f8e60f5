// Every shipped stage description: it loads, keeps the stage rules, and is
// exactly what the generator makes from its seed (so the content can be remade).
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/ContentFiles.h"
#include "game/level/stage/StageWriter.h"
#include "tools/stagegen/StageGenerator.h"
#include "tools/stagegen/StageRules.h"

namespace sg = huebox::stagegen;

namespace {

// Reads from the source tree, not from the shipped content. A missing or malformed table makes
// parse throw, which fails the calling test.
nlohmann::json ToolTable(const char* file) {
  std::ifstream in(std::filesystem::path(HUEBOX_SOURCE_DIR) / "tools/stagegen" / file);
  return nlohmann::json::parse(in);
}

// A stage without an entry gets 0, which means untuned; positive values take content away and
// negative ones add it.
int EaseOf(const nlohmann::json& ease, const std::string& stage) {
  return ease.contains(stage) ? ease[stage].get<int>() : 0;
}

// Gives nullopt when the file cannot be found or read. The text explaining a refused description
// is dropped here, as the test below reports it for each stage.
std::optional<sg::StageSpec> Shipped(const sg::StageName& stage) {
  const auto path = engine::ContentPath("StageConfigs/" + stage.name, ".json");
  if (!path) return std::nullopt;
  const auto text = engine::ReadTextFile(*path);
  if (!text) return std::nullopt;
  std::string error;
  return sg::FromJson(nlohmann::json::parse(*text, nullptr, false), &error);
}

// Each stage goes from file to JSON to spec, is checked against the rules, and is then generated
// anew from its seed and ease. The fatal checks end the whole test at the first stage that cannot
// be loaded, while rule breaks and differences are gathered over all stages.
TEST(StageContent, EveryStageLoadsKeepsTheRulesAndMatchesItsGenerator) {
  const auto seeds = ToolTable("seeds.json");
  const auto ease = ToolTable("ease.json");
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
    // Stages without an entry in the seed table were made from seed 1.
    const std::uint64_t seed = seeds.contains(stage.name) ? seeds[stage.name].get<std::uint64_t>() : 1;
    // Compares the written text, not the parsed data, so a change in the writer's formatting shows
    // up here as well as a change in the generator.
    EXPECT_EQ(huebox::WriteStage(sg::ToStageConfig(sg::GenerateStage(stage, seed, EaseOf(ease, stage.name)))), *text)
        << "remake it with huebox-stagegen";
    ++checked;
  }
  // Guards the loop itself: if AllStages lost entries, the remaining ones could still pass.
  EXPECT_EQ(checked, 320);
}

// Each case must raise the named problem, but Contains lets it raise others too.
TEST(StageRules, CatchTheFaultsTheyArePutThereFor) {
  const sg::StageName stage = *sg::FindStage("Stage_1111_Move1");  // 11 x 11, start (5, 1)
  struct Case {
    const char* what;
    sg::StageSpec spec;
    const char* problem;
  };
  // Breaks no rule on its own, as the last check of this test shows, so in the cases that build on
  // it the fault comes from what is added.
  const sg::MonsterSpec patrol{5, 6, 1, 2.0f, 2, -2, false};
  // In "through the start" the patrol goes from (5, 4) by -3 to (5, 1), the start cell itself. In
  // "patrols out" it goes from 8 by 3 to 11, past an 11-wide grid. The wall fills row 4 from 1 to
  // 9 and so separates the start from the patrol's row 6.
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

// Compares budgets only; no stage is generated. Obstacles may stay level along the series, while
// enemies must strictly increase.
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

TEST(StageGenerator, EaseTakesContentAwayAndHardnessAddsIt) {
  struct Case {
    const char* stage;
    int ease;
  };
  // The negative ease makes the third stage harder: subtracting -2 means two more enemies and two
  // more obstacles than in the plain budget.
  const Case cases[] = {{"Stage_1725_12", 2}, {"Stage_1313_Move20", 2}, {"Stage_1717_DarkMove5", -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    const sg::StageName stage = *sg::FindStage(c.stage);
    const auto plain = sg::BudgetFor(stage);
    const auto tuned = sg::BudgetFor(stage, c.ease);
    EXPECT_EQ(tuned.enemies, plain.enemies - c.ease);
    EXPECT_EQ(tuned.obstacles, plain.obstacles - c.ease);
    // Tuning shifts the speed range as a whole, so its width must not change.
    EXPECT_EQ(tuned.speedMax - tuned.speedMin, plain.speedMax - plain.speedMin);
    if (stage.move) {
      // Works in both directions: ease 2 must lower the top speed, and ease -2 must not.
      EXPECT_EQ(c.ease > 0, tuned.speedMax < plain.speedMax);
    }
    EXPECT_THAT(sg::CheckStage(stage, sg::GenerateStage(stage, 1, c.ease)), testing::IsEmpty());
  }
  // However eased, a stage keeps an enemy, and a second-series stage as many as its first series has.
  EXPECT_EQ(sg::BudgetFor(*sg::FindStage("Stage_1111_1"), sg::kMaxEase).enemies, 1);
  // Even the greatest ease stops at the untuned count of the matching first-series stage.
  EXPECT_EQ(sg::BudgetFor(*sg::FindStage("Stage2_1313_20"), sg::kMaxEase).enemies,
            sg::BudgetFor(*sg::FindStage("Stage_1313_20")).enemies);
}

// What the names promise holds for the shipped, tuned stages: patrols in
// "Move" stages only, lights on every enemy and, in dark stages, on the
// obstacles too while lights are left, and each "Stage2_" series holding
// more enemies on average than its first series.
TEST(StageContent, TunedStagesKeepWhatTheirNamesPromise) {
  // Filled in the loop, one enemy count per stage, and compared by series at the end.
  std::map<std::string, std::vector<double>> enemiesBySeries;
  for (const sg::StageName& stage : sg::AllStages()) {
    if (stage.picture) continue;
    SCOPED_TRACE(stage.name);
    const auto spec = Shipped(stage);
    ASSERT_TRUE(spec);
    ASSERT_FALSE(spec->monsters.empty());
    // Holds both ways: a patrol outside a moving stage fails, and so does a still enemy inside
    // one.
    for (const auto& m : spec->monsters) EXPECT_EQ(m.MoveDirection != 0, stage.move);
    int lights = 0;
    int litObstacles = 0;
    for (const auto& m : spec->monsters) lights += m.LightSource;
    for (const auto& o : spec->obstacles) litObstacles += o.LightSource;
    const int actors = int(spec->monsters.size() + spec->obstacles.size());
    // With 3 enemies and 2 obstacles, a dark stage needs min(kMaxLights, 5) lights and any other
    // stage min(kMaxLights, 3).
    EXPECT_EQ(lights + litObstacles, stage.dark ? std::min(sg::kMaxLights, actors)
                                                : std::min(sg::kMaxLights, int(spec->monsters.size())));
    enemiesBySeries[stage.series].push_back(double(spec->monsters.size()));
  }
  // Must not be given an empty list, which would divide by zero. Series enter the map only
  // together with a first count, so none here is empty.
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return sum / double(v.size());
  };
  for (const char* size : {"1111", "1313", "1725"}) {
    SCOPED_TRACE(size);
    const std::string second = std::string("Stage2_") + size + "_";
    const std::string first = std::string("Stage_") + size + "_";
    // A series missing from the map makes at() throw, where operator[] would quietly add an empty
    // one. Only averages are compared, so a single second-series stage may hold fewer enemies.
    EXPECT_GT(mean(enemiesBySeries.at(second)), mean(enemiesBySeries.at(first)));
  }
}

}  // namespace
