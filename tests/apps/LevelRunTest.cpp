// The level runner's command line, its chunks and its summaries.
#include <gtest/gtest.h>

#include "apps/levels/LevelRun.h"

using namespace huebox::levels;

namespace {

// Checks given values, then the defaults of an empty command line, then refusals. By default the
// range is 1 to 606, the same last level that the refused --to 607 steps past.
TEST(LevelRun, ReadsItsOptionsAndRefusesBadOnes) {
  const auto good = ParseRunOptions({"--jobs", "3", "--from", "20", "--to", "40", "--attempts", "2", "--chunk", "5",
                                     "--table", "--game", "g", "--assets", "a"});
  ASSERT_EQ(good.error, "");
  EXPECT_EQ(good.options.jobs, 3);
  EXPECT_EQ(good.options.from, 20);
  EXPECT_EQ(good.options.to, 40);
  EXPECT_EQ(good.options.attempts, 2);
  EXPECT_EQ(good.options.chunk, 5);
  EXPECT_TRUE(good.options.table);
  EXPECT_EQ(good.options.game, "g");
  EXPECT_EQ(good.options.assets, "a");
  const auto defaults = ParseRunOptions({});
  EXPECT_EQ(defaults.options.from, 1);
  EXPECT_EQ(defaults.options.to, 606);
  EXPECT_FALSE(defaults.options.recordDir);
  EXPECT_FALSE(defaults.options.human);
  const auto human = ParseRunOptions({"--human", "seed=3,delay=150"});
  ASSERT_EQ(human.error, "");
  ASSERT_TRUE(human.options.human);
  // The settings come back in a fixed order whatever order they were given in, with the omitted
  // ones filled in: jitter becomes 0 and turns becomes 2.
  EXPECT_EQ(human.options.human->Text(), "delay=150,jitter=0,turns=2,seed=3");
  // A recording per won level: each level is a game process of its own.
  const auto recorded = ParseRunOptions({"--chunk", "8", "--record-dir", "proofs"});
  ASSERT_EQ(recorded.error, "");
  EXPECT_EQ(recorded.options.recordDir, "proofs");
  // The 8 asked for gives way to 1 without an error, because --record-dir takes precedence over
  // --chunk.
  EXPECT_EQ(recorded.options.chunk, 1);
  // Padding to three digits keeps the names of levels 1 to 606 in level order when sorted as text.
  EXPECT_EQ(huebox::levels::RecordingName(7), "level-007.hbxr");
  // 9 and 8 are each valid levels; that row is refused only because the range runs backwards.
  const std::vector<std::vector<std::string>> bad = {
      {"--jobs", "0"}, {"--from", "0"}, {"--to", "607"}, {"--from", "9", "--to", "8"}, {"--attempts"},
      {"--chunk", "x"}, {"--game"}, {"--bogus"}, {"--record-dir"},
      {"--human"}, {"--human", "jitter=2000"},
  };
  for (const auto& args : bad) EXPECT_NE(ParseRunOptions(args).error, "") << args[0];
}

// Both ends of a chunk are inclusive, and the last one stops at the end of the range: 1 to 606 in
// chunks of 300 leaves 601 to 606, six levels. A chunk larger than the range gives the range
// itself.
TEST(LevelRun, CutsARangeIntoChunks) {
  const struct {
    int from, to, chunk;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {1, 606, 300, {{1, 300}, {301, 600}, {601, 606}}},
      {5, 5, 8, {{5, 5}}},
      {1, 4, 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
  };
  for (const auto& c : cases) {
    const auto ranges = Chunks(c.from, c.to, c.chunk);
    // Fatal on a mismatch, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(ranges.size(), c.ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].first, c.ranges[i].first);
      EXPECT_EQ(ranges[i].last, c.ranges[i].second);
    }
  }
}

TEST(LevelRun, SummarisesResultsPerSeries) {
  // The series is the stage name without its trailing digits; digits further inside, such as 1313,
  // stay.
  EXPECT_EQ(SeriesOf("Stage_1313_DarkMove7"), "Stage_1313_DarkMove");
  EXPECT_EQ(SeriesOf("Stage2_1725_20"), "Stage2_1725_");
  std::map<int, huebox::LevelResult> results;
  // Results are keyed by level ID, so adding the same ID twice would replace the first result.
  auto add = [&](int id, const char* stage, bool won, int attempts, int swipes) {
    huebox::LevelResult r;
    r.ID = id;
    r.StageName = stage;
    r.won = won;
    r.attempts = attempts;
    r.swipes = swipes;
    results[id] = r;
  };
  // Level 3 is lost with 5 attempts and 99 swipes, numbers large enough to shift the medians if a
  // lost level were counted in them.
  add(1, "Stage_1111_1", true, 1, 10);
  add(2, "Stage_1111_3", true, 3, 30);
  add(3, "Stage_1111_4", false, 5, 99);
  add(400, "Stage_1111_2", true, 2, 20);
  // Runs before level 70 is added: 1, 2 and 400 are won and 3 is not. The 4 is the total passed in
  // by the caller.
  EXPECT_EQ(VerifiedLine(results, 4), "verified: 3/4 won");
  add(70, "Stage_1313_1", true, 1, 12);
  const std::string table = DifficultyTable(results, 314, 606);
  // The forward half of Stage_1111_: 2 of 3 won, 1 at the first attempt, medians of the won two
  // (2 attempts, 20 swipes), level 3 not won; the mirrored half apart.
  const char* rows[] = {
      "Stage_1111_                           3     2    67%    33%           2.0        20.0          0.0  3\n",
      "Stage_1111_ (mirrored)                1     1   100%     0%           2.0        20.0          0.0  \n",
      "Stage_1313_                           1     1   100%   100%           1.0        12.0          0.0  \n",
      // Tenths of the 606 levels: 1-60 holds 1, 2 and 3; 61-121 holds 70; 364-424 holds 400.
      "1-60                                  3     2    67%    33%           2.0        20.0          0.0  3\n",
      "61-121                                1     1   100%   100%           1.0        12.0          0.0  \n",
      "364-424                               1     1   100%     0%           2.0        20.0          0.0  \n",
  };
  // Each row is matched with its padding and line end, so a changed column width fails here. The
  // order of the rows is not checked.
  for (const char* row : rows) EXPECT_NE(table.find(row), std::string::npos) << row << "in\n" << table;
  EXPECT_EQ(table.find("122-181"), std::string::npos) << "a tenth without results has no row";
}

// The exact text is compared, so the order of the fields is fixed too. 31.25 has an exact binary
// form and prints without rounding.
TEST(LevelResult, RoundTripsThroughItsJsonLine) {
  huebox::LevelResult r;
  r.ID = 12;
  r.StageName = "Stage_1313_3";
  r.won = true;
  r.attempts = 2;
  r.simSeconds = 31.25;
  r.swipes = 17;
  const std::string line = r.ToJsonLine();
  EXPECT_EQ(line, R"({"ID":12,"StageName":"Stage_1313_3","won":true,"attempts":2,"sim_seconds":31.25,"swipes":17})");
  const auto back = huebox::LevelResult::FromJsonLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJsonLine(), line);
  // An empty line, ordinary log output, an object with fields missing and an ID given as text must
  // all yield no result.
  for (const char* bad : {"", "[Log] something", "{\"ID\":1}", "{\"ID\":\"1\",\"StageName\":\"x\",\"won\":true,"
                                                                "\"attempts\":1,\"sim_seconds\":1,\"swipes\":1}"}) {
    EXPECT_FALSE(huebox::LevelResult::FromJsonLine(bad)) << bad;
  }
}

}  // namespace
