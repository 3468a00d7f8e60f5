// The shared generator starts each level from the session seed and the
// level's number, whatever was drawn before it in the same process.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "game/level/LevelSeed.h"

namespace {

std::vector<std::uint32_t> DrawsAfterStarting(int level, int drawnBefore) {
  for (int i = 0; i < drawnBefore; ++i) engine::Random::NextUInt();
  huebox::SeedSharedGeneratorFor(level);
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(engine::Random::NextUInt());
  return draws;
}

class LevelSeed : public testing::Test {
 protected:
  void TearDown() override { huebox::SetSessionSeed(std::nullopt); }
};

TEST_F(LevelSeed, ALevelDrawsTheSameWhateverCameBeforeIt) {
  huebox::SetSessionSeed(7);
  const auto fresh = DrawsAfterStarting(12, 0);
  EXPECT_EQ(DrawsAfterStarting(12, 1), fresh);
  EXPECT_EQ(DrawsAfterStarting(12, 1000), fresh);
  EXPECT_NE(DrawsAfterStarting(13, 0), fresh);
  std::set<std::int32_t> seeds;
  for (int level = 1; level <= 606; ++level) seeds.insert(*huebox::LevelSeed(level));
  EXPECT_EQ(seeds.size(), 606u) << "every level its own seed";
  huebox::SetSessionSeed(8);
  EXPECT_NE(DrawsAfterStarting(12, 0), fresh) << "another session seed, another game";

  // Without a session seed the generator goes on as it was.
  huebox::SetSessionSeed(std::nullopt);
  EXPECT_FALSE(huebox::LevelSeed(12));
  engine::Random::InitState(3);
  const std::uint32_t next = engine::Random::NextUInt();
  engine::Random::InitState(3);
  huebox::SeedSharedGeneratorFor(12);
  EXPECT_EQ(engine::Random::NextUInt(), next);
}

}  // namespace
