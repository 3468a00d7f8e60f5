// The colour palettes: fixed first entries, the structure of the generated
// ones, clamping of stored choices, persistence and the change event.
#include <gtest/gtest.h>

#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/utils/EngineUtils.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"
#include "tests/support/TestWorld.h"

using namespace Huebox;
using TamberGameFramework::EngineUtils;

namespace {

class SkinConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineUtils::DeleteKey("skin_index0");
    EngineUtils::DeleteKey("skin_index1");
  }
  void TearDown() override {
    if (auto* s = SkinConfig::Existing()) s->Dispose();
    if (auto* bus = TamberGameFramework::EventManager::Existing()) bus->Dispose();
    EngineUtils::DeleteKey("skin_index0");
    EngineUtils::DeleteKey("skin_index1");
  }
  SkinConfig* Fresh() {
    if (auto* s = SkinConfig::Existing()) s->Dispose();
    auto* s = SkinConfig::Get();
    s->Init();
    return s;
  }
  testing_support::TestWorld tw;
};

TEST_F(SkinConfigTest, PalettesHaveFixedFirstEntriesAndGeneratedOnesOfTheRightShape) {
  auto* s = Fresh();
  const auto player = s->GetColors(eSkinCategories::PLAYER);
  const auto monster = s->GetColors(eSkinCategories::MONSTER);
  ASSERT_EQ(player.size(), 16u);
  ASSERT_EQ(monster.size(), 16u);
  EXPECT_EQ(player[0], engine::Color::FromBytes(255, 153, 0));
  EXPECT_EQ(monster[0], engine::Color::FromBytes(18, 198, 255));
  for (std::size_t i = 1; i < 16; ++i) {
    EXPECT_EQ(player[i].r, 1.0f);
    EXPECT_LE(player[i].g, 199.0f / 255.0f);
    EXPECT_LE(player[i].b, 199.0f / 255.0f);
    EXPECT_EQ(monster[i].b, 1.0f);
    EXPECT_LE(monster[i].r, 199.0f / 255.0f);
    EXPECT_EQ(player[i].a, 1.0f);
  }
  // Any other category reads the monster palette.
  EXPECT_EQ(s->GetColors(static_cast<eSkinCategories>(5))[0], monster[0]);
  const engine::Color c = s->GetSkinColor(eSkinCategories::PLAYER, 0.6f);
  EXPECT_FLOAT_EQ(c.r, 0.6f);
  EXPECT_FLOAT_EQ(c.g, 0.36f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  // A second build gives the same palettes (the generator is seeded).
  const auto again = Fresh()->GetColors(eSkinCategories::PLAYER);
  EXPECT_EQ(again, player);
}

TEST_F(SkinConfigTest, StoredIndicesAreClampedToThePalette) {
  EngineUtils::SaveInt("skin_index0", 16);
  EngineUtils::SaveInt("skin_index1", -3);
  auto* s = Fresh();
  EXPECT_EQ(s->GetIndex(eSkinCategories::PLAYER), 15);
  EXPECT_EQ(s->GetIndex(eSkinCategories::MONSTER), 0);
  EXPECT_EQ(s->GetSkinColor(eSkinCategories::PLAYER, 1.0f), s->GetColors(eSkinCategories::PLAYER)[15]);
}

TEST_F(SkinConfigTest, AChangeIsStoredAndAnnouncedOnlyWhenTheIndexDiffers) {
  auto* s = Fresh();
  TamberGameFramework::EventReceiver receiver;
  int events = 0;
  receiver.SubscribeToEvent(GameSkinChangedEvent::EVENT_NAME, [&](TamberGameFramework::BaseEvent&) { ++events; });
  s->ChangeIndex(eSkinCategories::MONSTER, 0);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(EngineUtils::HasKey("skin_index1") && EngineUtils::GetInt("skin_index1", -1) != 0);
  s->ChangeIndex(eSkinCategories::MONSTER, 4);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(EngineUtils::GetInt("skin_index1", -1), 4);
  EXPECT_EQ(s->GetIndex(eSkinCategories::MONSTER), 4);
  s->ChangeIndex(eSkinCategories::MONSTER, 4);
  EXPECT_EQ(events, 1);
  // The choice survives a new start.
  EXPECT_EQ(Fresh()->GetIndex(eSkinCategories::MONSTER), 4);
  receiver.UnsubscribeFromAllEvents();
}

}  // namespace
