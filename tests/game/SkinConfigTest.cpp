// The colour palettes: fixed first entries, the structure of the generated
// ones, clamping of stored choices, persistence and the change event.
#include <gtest/gtest.h>

#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/utils/EngineUtils.h"
#include <algorithm>
#include <cmath>

#include "game/shared/ColorDifference.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"
#include "tests/support/TestWorld.h"

using namespace huebox;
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

// The colour as a viewer with a full red (protanopia) or green (deuteranopia)
// deficiency sees it, by the simulation matrices of Machado, Oliveira and
// Fernandes (2009), severity 1, applied in linear RGB.
engine::Color AsSeenWith(const glm::mat3& deficiency, const engine::Color& c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  auto encoded = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  };
  const glm::vec3 seen = deficiency * glm::vec3(linear(c.r), linear(c.g), linear(c.b));
  return {encoded(seen.r), encoded(seen.g), encoded(seen.b), 1.0f};
}
// glm matrices are column-major: each row of the published matrix is one column here, transposed.
const glm::mat3 kProtanopia = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                                       0.099216f, -0.003882f, -0.048116f, 1.051998f));
const glm::mat3 kDeuteranopia = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                                         0.047413f, -0.011820f, 0.042940f, 0.968881f));

TEST_F(SkinConfigTest, NeighbouringColoursAreClearlyDifferent) {
  auto* s = Fresh();
  for (auto category : {eSkinCategories::PLAYER, eSkinCategories::MONSTER}) {
    const auto colors = s->GetColors(category);
    float closestNeighbours = 1e9f, closestAny = 1e9f;
    for (std::size_t i = 0; i < colors.size(); ++i) {
      if (i > 0) closestNeighbours = std::min(closestNeighbours, ColorDifference(colors[i - 1], colors[i]));
      for (std::size_t j = 0; j < i; ++j) closestAny = std::min(closestAny, ColorDifference(colors[i], colors[j]));
    }
    // Over ten times a just noticeable difference side by side, no two alike anywhere
    // (the first 15 pairs of the generator as they come: 2.1 side by side).
    EXPECT_GT(closestNeighbours, 30.0f) << "category " << int(category);
    EXPECT_GT(closestAny, 8.0f) << "category " << int(category);
  }
}

TEST_F(SkinConfigTest, TheFirstPlayerAndEnemyColoursStayApartForRedAndGreenBlindViewers) {
  auto* s = Fresh();
  const engine::Color player = s->GetColors(eSkinCategories::PLAYER)[0];
  const engine::Color enemy = s->GetColors(eSkinCategories::MONSTER)[0];
  // The simulation itself: a pure red and a pure green look alike to both.
  EXPECT_LT(ColorDifference(AsSeenWith(kDeuteranopia, {1, 0, 0, 1}), AsSeenWith(kDeuteranopia, {0, 0.55f, 0, 1})),
            ColorDifference(engine::Color(1, 0, 0, 1), engine::Color(0, 0.55f, 0, 1)) * 0.5f);
  for (const glm::mat3* deficiency : {&kProtanopia, &kDeuteranopia}) {
    EXPECT_GT(ColorDifference(AsSeenWith(*deficiency, player), AsSeenWith(*deficiency, enemy)), 40.0f)
        << (deficiency == &kProtanopia ? "protanopia" : "deuteranopia");
  }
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
