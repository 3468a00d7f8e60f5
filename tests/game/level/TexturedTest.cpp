// Picture levels: which stage and picture a stored number plays, how the
// picture is cut into one tile per enemy, and that they are always lit.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/shared/lighting/LightingLayer.h"
#include "game/level/EnemyActor.h"
#include "game/level/TexturedController.h"
#include "tests/game/level/LevelFixture.h"

using namespace huebox;

namespace {

// A picture level whose enemies come from a stage the test writes.
class WrittenPictureLevel : public TexturedController {
 public:
  // Has to be set before the level's first step. Left empty, the level loads the stage its stored
  // number picks.
  std::string stageText;

 protected:
  // Parses against the level's own Dimensions, so a written stage meets the same bounds as the
  // grid it fills. A failing ASSERT returns only from this method: the stage is not applied, but
  // the calling test carries on.
  void LoadExtra(const std::string& id) override {
    if (stageText.empty()) {
      TexturedController::LoadExtra(id);
      return;
    }
    std::string problem;
    auto stage = StageConfig::Parse(stageText, Dimensions.x, Dimensions.y, &problem);
    ASSERT_TRUE(stage) << problem;
    ApplyStage(std::make_shared<const StageConfig>(std::move(*stage)));
  }
};

// Both bounds are inclusive and there is one monster per cell, row by row from y0. StageOf(9, 9,
// 14, 14) gives a single monster at (9, 14); a reversed range gives an empty list.
std::string StageOf(int x0, int x1, int y0, int y1) {
  std::string monsters;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!monsters.empty()) monsters += ",";
      monsters += "{\"X\":" + std::to_string(x) + ",\"Y\":" + std::to_string(y) + "}";
    }
  }
  return "{\"MonsterConfigs\":[" + monsters + "]}";
}

class TexturedTest : public level_testing::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The stored number outlives a level, so it is cleared both before and after each test.
    engine::PlayerPrefs::DeleteKey("image_level_id");
    AddCameraAndLighting();
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteKey("image_level_id");
    LevelTest::TearDown();
  }
  // Without a number nothing is written, and one stored earlier would still count. A case for an
  // absent number therefore has to come before those that store one.
  WrittenPictureLevel* Play(std::optional<int> stored, std::string stage = {}) {
    if (stored) engine::PlayerPrefs::SetInt("image_level_id", *stored);
    auto* picture = engine::SceneObject::Create("Level")->AddComponent<WrittenPictureLevel>();
    picture->stageText = std::move(stage);
    picture->SetParentScene(scene);
    tw.Step();
    return picture;
  }
  // The step after Destroy lets the removal finish before the next case builds its level in the
  // same scene.
  void Discard(LevelController* level) {
    level->Cleanup();
    engine::SceneObject::Destroy(&level->GetSceneObject());
    tw.Step();
  }
  static EnemyActor* EnemyAt(const LevelController* level, int x, int y) {
    for (EnemyActor* e : level->Enemies()) {
      if (e->GridPosition == GridPosition{x, y}) return e;
    }
    return nullptr;
  }
};

TEST_F(TexturedTest, StoredNumberPicksTheStageAndPictureAndAWinKeepsIt) {
  // Numbers below 1 play picture 1 and numbers above 7 play picture 7, so 8 and 1000 both end at
  // 7.
  const struct {
    std::optional<int> stored;
    int played;
  } cases[] = {{std::nullopt, 1}, {0, 1}, {-4, 1}, {1, 1}, {5, 5}, {7, 7}, {8, 7}, {1000, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.played);
    // The level of the previous pass switched the layer off. Without turning it on again, the
    // check below would pass even if this level did nothing.
    scene->LightLayer()->GetSceneObject().SetActive(true);
    WrittenPictureLevel* level = Play(c.stored);
    const std::string number = "0" + std::to_string(c.played);
    EXPECT_EQ(level->ConfigItem().ID, c.played);
    EXPECT_EQ(level->ConfigItem().StageName, "Stage_Tex_1725_" + number);
    EXPECT_EQ(level->Dimensions, glm::ivec2(17, 25));
    ASSERT_TRUE(level->MonsterTex());
    EXPECT_EQ(level->MonsterTex()->Name(), number);
    EXPECT_EQ(level->MonsterTex()->Width(), 256);
    EXPECT_FALSE(scene->LightLayer()->GetSceneObject().ActiveSelf()) << "picture levels are always lit";
    ASSERT_FALSE(level->Enemies().empty());
    for (EnemyActor* e : level->Enemies()) {
      ASSERT_TRUE(e->TexRenderer()->Enabled());
      EXPECT_EQ(e->TexRenderer()->SharedMaterial()->MainTexture(), level->MonsterTex());
    }
    ASSERT_TRUE(level->GameWin());
    // A win leaves the stored number as it was, even when it was out of range: 1000 stays 1000
    // although 7 was played. The default of -1 shows that an absent key was not created.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("image_level_id", -1), c.stored.value_or(-1));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", -1), -1);
    Discard(level);
  }
}

TEST_F(TexturedTest, EachEnemyShowsTheTileOfItsStartCellWithinTheBlock) {
  const struct {
    const char* what;
    int x0, x1, y0, y1;
    // Probed enemies: cell, expected tile column and row.
    std::vector<std::array<int, 4>> probes;
  } cases[] = {
      {"9 x 13 block", 4, 12, 6, 18, {{4, 6, 0, 0}, {12, 18, 8, 12}, {12, 6, 8, 0}, {4, 18, 0, 12}, {7, 10, 3, 4}}},
      {"one enemy", 9, 9, 14, 14, {{9, 14, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WrittenPictureLevel* level = Play(1, StageOf(c.x0, c.x1, c.y0, c.y1));
    // The bounds are inclusive, hence the + 1: columns 4 to 12 make 9 tiles.
    const float sizeX = float(c.x1 - c.x0 + 1);
    const float sizeY = float(c.y1 - c.y0 + 1);
    std::set<const engine::Material*> materials;
    // Collects material addresses, so two enemies sharing one would make the set smaller than the
    // enemy list. Each needs its own because the tile offset is stored in the material.
    for (EnemyActor* e : level->Enemies()) materials.insert(e->TexRenderer()->SharedMaterial().get());
    EXPECT_EQ(materials.size(), level->Enemies().size()) << "a material per enemy";
    for (const auto& [x, y, column, row] : c.probes) {
      SCOPED_TRACE(testing::Message() << "enemy at " << x << ", " << y);
      EnemyActor* enemy = EnemyAt(level, x, y);
      ASSERT_NE(enemy, nullptr);
      ASSERT_TRUE(enemy->TexRenderer()->Enabled());
      const auto& m = enemy->TexRenderer()->SharedMaterial();
      EXPECT_FLOAT_EQ(m->MainTextureScale().x, 1.0f / sizeX);
      EXPECT_FLOAT_EQ(m->MainTextureScale().y, 1.0f / sizeY);
      // The tile is counted from the block's lowest corner, not the grid's. In the first case the
      // enemy at (7, 10) has column 7 - 4 = 3 and row 10 - 6 = 4, so its offset is (3/9, 4/13). A
      // lone enemy has scale 1 and offset 0 and shows the whole picture.
      EXPECT_FLOAT_EQ(m->MainTextureOffset().x, float(column) / sizeX);
      EXPECT_FLOAT_EQ(m->MainTextureOffset().y, float(row) / sizeY);
    }
    Discard(level);
  }
}

}  // namespace
