// The editor scene, headless: its inputs and grid, the profiles that show
// each cell, picture import, and the editor driven through engine input from
// a click on a cell to a saved stage that the game then plays.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/ContentFiles.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "framework/core/EventManager.h"
#include "game/app/GameComponents.h"
#include "game/app/GameScene.h"
#include "game/editor/CellPicker.h"
#include "game/editor/EditorLaunch.h"
#include "game/editor/TestBG.h"
#include "game/level/EnemyActor.h"
#include "game/level/LevelConfig.h"
#include "game/level/PlayerActor.h"
#include "game/shared/SkinConfig.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace huebox;
using engine::KeyCode;

namespace {

using testing_support::TempFolder;

// Each test gets its own fixture object, so it starts from a newly loaded EditorScene with no
// state carried in the members. Tests act through the editor's input fields, buttons and simulated
// keys, call tw.Step() so the engine can react, then read the result from the controller, document
// or status text.
class EditorSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    // A fatal failure here makes gtest skip the test body, so tests may use editor and its
    // controller without checking them again.
    ASSERT_TRUE(tw.world().LoadSceneNow("EditorScene"));
    tw.Step(3);
    editor = tw.world().FindObjectOfType<EditorLaunch>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->Controller(), nullptr);
  }

  // gtest runs this before the members are destroyed, so the shared tables and the event bus are
  // disposed while the world still exists. Each may be absent, hence the null check on Existing().
  void TearDown() override {
    engine::Screen::ClearDisplay();
    if (auto* skins = SkinConfig::Existing()) skins->Dispose();
    if (auto* levels = LevelConfig::Existing()) levels->Dispose();
    if (auto* bus = TamberGameFramework::EventManager::Existing()) bus->Dispose();
  }

  // A cell without a renderer or material yields the clear colour, so a missing part shows up as a
  // failed comparison and not as a null dereference.
  engine::Color ShownColor(EditorProfile* profile) {
    auto* r = profile->GetSceneObject().GetComponent<engine::Renderer>();
    return r && r->SharedMaterial() ? r->SharedMaterial()->GetColor() : engine::Color::Clear();
  }

  // All the keys go down before the step, in the order given, so a chord such as LeftControl with
  // Z is held together in one frame. The second step lets the release be processed, which keeps
  // one press from running into the next.
  void Press(std::initializer_list<KeyCode> keys) {
    auto& input = engine::Input::Current();
    for (KeyCode k : keys) input.KeyDown(k);
    tw.Step();
    for (KeyCode k : keys) input.KeyUp(k);
    tw.Step();
  }

  // The cell is turned into a screen position through the main camera, then pressed and released
  // there with a step after each. The assertion returns from this helper only, so a caller that
  // depends on the click must check its effect itself.
  void Click(GridPosition cell) {
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 at = CellOnScreen(*camera, cell, 2.0f);
    auto& input = engine::Input::Current();
    input.MouseMove(at);
    input.TouchDown(engine::Input::kMouseTouchId, at);
    tw.Step();
    input.TouchUp(engine::Input::kMouseTouchId, at);
    tw.Step();
  }

  // The world holds the scene that editor points into, so the pointer is good only until the
  // launcher object is destroyed.
  testing_support::TestWorld tw;
  EditorLaunch* editor = nullptr;
};

// A second editor in the same process (after the first one's world ended)
// opens as the first did: its own grid, bus and tables, nothing left over.
TEST(EditorSecondWorld, OpensAsTheFirstDidAfterTheFirstWorldEnds) {
  // The first pass leaves a width of 17 behind, so the second would find it in place of the
  // default "13" if anything outlived the world. The world is declared inside the loop and
  // therefore ends before the next pass begins.
  for (const int width : {17, 13}) {
    testing_support::TestWorld tw;
    RegisterGameComponents();
    ASSERT_TRUE(tw.world().LoadSceneNow("EditorScene"));
    tw.Step(3);
    auto* editor = tw.world().FindObjectOfType<EditorLaunch>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->WidthInput.text, "13");
    // The outer ring of a 13 x 13 grid has no profiles, which leaves 11 x 11 = 121.
    ASSERT_EQ(editor->Controller()->Profiles().size(), 121u);
    editor->WidthInput.text = std::to_string(width);
    editor->NewButton.Click();
    tw.Step(3);
    EXPECT_EQ(editor->Controller()->Dimensions, glm::ivec2(width, 13));
  }
  // Nothing is disposed by hand here, unlike in the fixture, so these must already be gone when
  // the last world ends.
  EXPECT_EQ(TamberGameFramework::EventManager::Existing(), nullptr);
  EXPECT_EQ(LevelConfig::Existing(), nullptr);
  engine::Screen::ClearDisplay();
}

TEST_F(EditorSceneTest, StartsWithTheInputsDefaultsAndAnEmptyThirteenGrid) {
  EXPECT_EQ(editor->WidthInput.text, "13");
  EXPECT_EQ(editor->HeightInput.text, "13");
  EXPECT_EQ(editor->OffsetXInput.text, "0");
  EXPECT_EQ(editor->OffsetYInput.text, "0");
  EXPECT_EQ(editor->MipmapInput.text, "0");
  EditorController* grid = editor->Controller();
  EXPECT_EQ(grid->Dimensions, glm::ivec2(13, 13));
  ASSERT_EQ(grid->Profiles().size(), 121u);
  EXPECT_FALSE(grid->AllowMove());
  for (EditorProfile* p : grid->Profiles()) {
    EXPECT_EQ(p->ActorType, eActorTypes::NONE);
    EXPECT_EQ(ShownColor(p), EditorProfile::kCellGrey);
    EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().z, EditorProfile::kEmptyDepth);
  }
  // New builds the grid again in the same colours. An unchanged count shows that the cached
  // materials were reused.
  const std::size_t materials = editor->CachedMaterialCount();
  editor->NewButton.Click();
  tw.Step(3);
  EXPECT_EQ(editor->CachedMaterialCount(), materials) << "one material per colour, made once";
}

TEST_F(EditorSceneTest, NewReadsTheSizeInputsWithThirteenForTextThatIsNoNumber) {
  // Kept only to compare addresses; it must not be dereferenced once New has replaced the
  // controller.
  EditorController* before = editor->Controller();
  editor->WidthInput.text = "abc";
  editor->HeightInput.text = "17";
  editor->NewButton.Click();
  tw.Step(2);
  EditorController* grid = editor->Controller();
  ASSERT_NE(grid, before);
  EXPECT_EQ(grid->Dimensions, glm::ivec2(13, 17));
  EXPECT_EQ(grid->Cells().size(), 11u * 15u);
  EXPECT_EQ(tw.world().FindObjectsOfType<EditorController>().size(), 1u) << "one controller at a time";
  // Unsaved edits go only when New is pressed a second time.
  editor->Select(GridPosition{3, 3});
  ASSERT_TRUE(editor->EditSelected([](CellProfile& p) { p.ActorType = eActorTypes::OBSTACLE; }));
  editor->NewButton.Click();
  tw.Step(2);
  // The first press on a modified document leaves the controller in place and only warns. The
  // second press, below, replaces it and empties the document.
  EXPECT_EQ(editor->Controller(), grid);
  EXPECT_THAT(editor->Status(), testing::HasSubstr("unsaved edits"));
  editor->NewButton.Click();
  tw.Step(2);
  EXPECT_NE(editor->Controller(), grid);
  EXPECT_TRUE(editor->Document().Stage().ObstacleConfigs.empty());
  // Surrounding spaces are accepted. "17.5" is not a whole number and gives the default 13 rather
  // than 17, and a number that is too large is cut to kMaxSize.
  EXPECT_EQ(EditorLaunch::SizeFromText(" 11 "), 11);
  EXPECT_EQ(EditorLaunch::SizeFromText("17.5"), 13);
  EXPECT_EQ(EditorLaunch::SizeFromText("100000"), EditorLaunch::kMaxSize);
}

TEST_F(EditorSceneTest, AStagesMonstersBecomeRedProfilesWithTheirPatrolsAndTheMonstersAreGone) {
  const fs::path file = engine::ContentRoot() / "StageConfigs" / "Stage_1111_DarkMove1.json";
  ASSERT_TRUE(editor->Open(file));
  tw.Step(3);
  EditorController* grid = editor->Controller();
  // An 11 x 11 stage has 9 x 9 = 81 cells inside its outer ring.
  ASSERT_EQ(grid->Profiles().size(), 81u - 0u);
  const StageConfig& stage = editor->Document().Stage();
  // Without a monster the loop below would check nothing, and the later use of the first entry
  // would be out of range.
  ASSERT_FALSE(stage.MonsterConfigs.empty());
  EXPECT_TRUE(grid->Enemies().empty());
  EXPECT_TRUE(tw.world().FindObjectsOfType<EnemyActor>().empty());
  for (const MonsterConfig& m : stage.MonsterConfigs) {
    EditorProfile* p = grid->ProfileAt(m.X, m.Y);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ActorType, eActorTypes::MONSTER);
    EXPECT_EQ(p->MoveDirection, m.MoveDirection);
    EXPECT_FLOAT_EQ(p->Speed, m.Speed);
    EXPECT_EQ(p->FirstOffset, m.FirstOffset);
    EXPECT_EQ(p->SecondOffset, m.SecondOffset);
    EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().z, EditorProfile::kActorDepth);
  }
  // A light source shows yellow whatever it holds, and its kind's colour again once off.
  EditorProfile* p = grid->ProfileAt(stage.MonsterConfigs[0].X, stage.MonsterConfigs[0].Y);
  p->LightSource = false;
  tw.Step();
  EXPECT_FALSE(p->LightSource);
  EXPECT_EQ(ShownColor(p), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  p->LightSource = true;
  tw.Step();
  // The kind passed is NONE although the cell is a monster: for a light source the kind does not
  // affect the colour.
  EXPECT_EQ(ShownColor(p), EditorProfile::ColorFor(eActorTypes::NONE, true));
  // The kind changes while the light is still on, and both changes land in one step, so the colour
  // must come from the new kind and not from the red shown earlier.
  p->ActorType = eActorTypes::OBSTACLE;
  p->LightSource = false;
  tw.Step();
  EXPECT_EQ(ShownColor(p), engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(EditorSceneTest, TheBackgroundCoversAScreenOfAnyShapeAndTheLauncherTakesItsMaterialsAlong) {
  // A screen narrower than 720:1280 keeps the width of 720 and grows in height: 720 / (1080 /
  // 2340) = 1560. A wider one keeps the height of 1280, so a square screen gives 1280 x 1280.
  const glm::vec2 tall = TestBG::SizeFor(1080.0f / 2340.0f);
  EXPECT_FLOAT_EQ(tall.x, 720.0f);
  // The launcher's materials go with it.
  std::weak_ptr<engine::Material> cached = editor->MaterialFromColor({0.1f, 0.2f, 0.3f, 1.0f}, false);
  // The weak pointer does not keep the material alive, so its expiry after the launcher is
  // destroyed shows that nothing else still held it.
  EXPECT_EQ(editor->MaterialFromColor({0.1f, 0.2f, 0.3f, 1.0f}, true), cached.lock());
  // From here on editor dangles. The rest of the test uses only static functions and new objects.
  engine::SceneObject::Destroy(&editor->GetSceneObject());
  tw.Step();
  EXPECT_TRUE(cached.expired());
  EXPECT_TRUE(tw.world().FindObjectsOfType<EditorController>().empty());
  EXPECT_NEAR(tall.y, 1560.0f, 0.5f);
  EXPECT_EQ(TestBG::SizeFor(0.5625f), glm::vec2(720.0f, 1280.0f));
  EXPECT_NEAR(TestBG::SizeFor(1.0f).x, 1280.0f, 0.01f);
  // The display setting is shared beyond this test's world; TearDown clears it again.
  engine::Screen::SetDisplay({1080, 2340}, {0, 0}, 96.0f, 60);
  auto* bg = engine::SceneObject::Create("Background")->AddComponent<TestBG>();
  tw.Step();
  EXPECT_NEAR(bg->Size().y, 1560.0f, 0.5f);
}

TEST_F(EditorSceneTest, APictureIsCentredOnTheGridAndItsOpaquePixelsBecomeMonsters) {
  // 15 x 3 pixels on an 11-wide grid: columns 2 to 12 of the picture show.
  engine::Image image;
  image.width = 15;
  image.height = 3;
  // Four bytes per pixel, all zero, so every pixel starts transparent and only those passed to set
  // become opaque.
  image.pixels.assign(std::size_t(15 * 3 * 4), 0);
  // Rows are stored from the top, while grid rows count from the bottom. Pixel (7, 0) starts at
  // byte 28 and ends up in the picture's highest grid row.
  const auto set = [&](int x, int yFromTop, std::uint8_t r) {
    std::uint8_t* px = &image.pixels[std::size_t((yFromTop * 15 + x) * 4)];
    px[0] = r;
    px[3] = 255;
  };
  for (int x = 0; x < 15; ++x) set(x, 2, 200);  // the bottom row, all opaque
  set(7, 0, 90);                                // one pixel in the top row
  const fs::path png = TempFolder("editor-picture") / "block.png";
  ASSERT_TRUE(engine::WritePng(image, png));
  editor->WidthInput.text = "11";
  editor->HeightInput.text = "11";
  editor->NewButton.Click();
  tw.Step(2);
  EditorController* grid = editor->Controller();
  editor->PictureInput.text = png.string();
  editor->OffsetXInput.text = "0";
  editor->OffsetYInput.text = "4";
  editor->ImportButton.Click();
  tw.Step();
  EXPECT_EQ(grid->PixelSize(), glm::ivec2(15, 3));
  // The picture is 4 columns wider than the grid, so 4 / 2 = 2 are skipped on the left. Its 3 rows
  // fit, so none are skipped, and the Y offset of 4 puts its bottom row on grid row 4.
  EXPECT_EQ(grid->PixelStarts(), glm::ivec2(2, 0));
  EXPECT_EQ(grid->CellStarts(), glm::ivec2(0, 4));
  EXPECT_NEAR(grid->GetPixel(0, 4).r, 200.0f / 255.0f, 1e-3f) << "picture column 2, bottom row";
  // Cell x 5 plus the 2 skipped columns is picture column 7; row 6 minus the offset 4 is the third
  // row from the bottom, which is the top one.
  EXPECT_NEAR(grid->GetPixel(5, 6).r, 90.0f / 255.0f, 1e-3f) << "picture column 7, top row";
  EXPECT_EQ(grid->GetPixel(5, 5), EditorProfile::kCellGrey) << "a transparent pixel";
  EXPECT_EQ(grid->GetPixel(0, 3), EditorProfile::kCellGrey) << "below the picture";
  // Cell x 13 maps to column 15, one past the last column, 14. Without a bounds check on the
  // column, the index would run on into a neighbouring row of the pixel array.
  EXPECT_EQ(grid->GetPixel(13, 4), EditorProfile::kCellGrey) << "past the picture's right edge, not its next row";
  // Interior cells 1 to 9 of row 4 and cell (5, 6).
  EXPECT_EQ(editor->Document().Stage().MonsterConfigs.size(), 10u);
  EXPECT_EQ(grid->ProfileAt(5, 6)->ActorType, eActorTypes::MONSTER);
  // The whole import is a single undo step: one call removes all ten monsters.
  editor->Undo();
  EXPECT_TRUE(editor->Document().Stage().MonsterConfigs.empty());
  EXPECT_EQ(grid->ProfileAt(5, 6)->ActorType, eActorTypes::NONE);
  // A mip level the picture does not have imports nothing.
  editor->MipmapInput.text = "9";
  editor->ImportButton.Click();
  EXPECT_THAT(editor->Status(), testing::HasSubstr("Cannot import"));
}

TEST_F(EditorSceneTest, ACellClickedAndMadeAPatrollingMonsterIsSavedAndPlayedByTheGame) {
  const fs::path content = TempFolder("editor-driven");
  const fs::path file = content / "StageConfigs" / "Stage_1313_Move1.json";
  fs::create_directories(file.parent_path());
  editor->FileInput.text = file.string();

  Click({4, 7});
  // The key presses below act on the selected cell, so the test stops here if the click missed.
  ASSERT_EQ(editor->Selection(), (GridPosition{4, 7}));
  Press({KeyCode::M});
  Press({KeyCode::H});
  Press({KeyCode::Alpha2});  // first leg one cell longer
  Press({KeyCode::L});
  EditorProfile* cell = editor->Controller()->ProfileAt(4, 7);
  EXPECT_EQ(cell->ActorType, eActorTypes::MONSTER);
  EXPECT_EQ(cell->MoveDirection, MoveDirections::LEFT_RIGHT);
  EXPECT_EQ(ShownColor(cell), EditorProfile::ColorFor(eActorTypes::MONSTER, true));
  // The arrow moves the selection from (4, 7) to (5, 7), so the obstacle goes beside the monster
  // and the undo that follows removes only the obstacle.
  Press({KeyCode::RightArrow});
  Press({KeyCode::O});
  EXPECT_EQ(editor->Controller()->ProfileAt(5, 7)->ActorType, eActorTypes::OBSTACLE);
  Press({KeyCode::LeftControl, KeyCode::Z});
  EXPECT_EQ(editor->Controller()->ProfileAt(5, 7)->ActorType, eActorTypes::NONE);
  // A name that promises another grid size is refused: read again, the stage would land on the wrong grid.
  editor->FileInput.text = (file.parent_path() / "Stage_1111_Move1.json").string();
  Press({KeyCode::LeftControl, KeyCode::S});
  EXPECT_FALSE(fs::exists(file.parent_path() / "Stage_1111_Move1.json"));
  EXPECT_THAT(editor->Status(), testing::HasSubstr("is for a 11 x 11 grid"));
  editor->FileInput.text = file.string();
  Press({KeyCode::LeftControl, KeyCode::S});
  ASSERT_TRUE(fs::exists(file)) << editor->Status();
  EXPECT_FALSE(editor->Document().Modified());
  // gtest evaluates the streamed message only when the expectation fails, so front() is never
  // called on an empty list.
  EXPECT_TRUE(editor->Problems().empty()) << editor->Problems().front().ToString();

  // The game reads the saved stage as one of its own.
  const fs::path saved = engine::ContentRoot();
  // The temporary folder becomes the content root, so everything except the stages is linked in
  // from the real one. StageConfigs is left out because the folder already has its own, holding
  // the saved file.
  for (const auto& entry : fs::directory_iterator(saved)) {
    if (entry.path().filename() != "StageConfigs") fs::create_symlink(entry.path(), content / entry.path().filename());
  }
  engine::SetContentRoot(content);
  // The config item must be set before the base OnInit runs, since that is where the level takes
  // up its configuration.
  class SavedStageLevel : public LevelController {
   public:
    void OnInit() override {
      LevelConfigItem item;
      item.ID = 1;
      item.Width = 13;
      item.Height = 13;
      item.StageName = "Stage_1313_Move1";
      SetConfigItem(item);
      LevelController::OnInit();
    }
  };
  auto* scene = engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
  auto* level = engine::SceneObject::Create("Level")->AddComponent<SavedStageLevel>();
  level->SetParentScene(scene);
  tw.Step(2);
  // The real root goes back only after the steps in which the level loads its stage, and before
  // the first assertion that could end the test early and leave the temporary root in place.
  engine::SetContentRoot(saved);
  ASSERT_EQ(level->Enemies().size(), 1u);
  const EnemyActor* monster = level->Enemies().front();
  EXPECT_EQ(monster->GridPosition, (GridPosition{4, 7}));
  EXPECT_EQ(monster->MoveDirection, MoveDirections::LEFT_RIGHT);
  // The offsets were 2 and -2 after H; the Alpha2 press lengthened only the first leg, to 3.
  EXPECT_EQ(monster->FirstOffset, 3);
  EXPECT_EQ(monster->SecondOffset, -2);
  EXPECT_FLOAT_EQ(monster->Speed, 2.0f);
  EXPECT_TRUE(monster->LightSource);
  EXPECT_TRUE(level->ObstacleWalls().empty());
}

TEST_F(EditorSceneTest, TheBotPlaysTheEditedStageInTheGameAndTheEditorShowsHowItWent) {
  EditorLaunch::UseGame(HUEBOX_GAME_EXE);
  ASSERT_TRUE(editor->Open(engine::ContentRoot() / "StageConfigs" / "Stage_1111_Move2.json"));
  tw.Step(2);
  editor->ProveWinnable(false);
  ASSERT_TRUE(editor->BotRunning()) << editor->Status();
  const auto start = std::chrono::steady_clock::now();
  // The bot runs alongside the test, and stepping the world lets the editor notice that it has
  // finished. The short sleep avoids a busy loop, and the 120 second limit keeps a stuck run from
  // hanging the suite.
  while (editor->BotRunning() && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
    tw.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // If the time limit ended the loop there is no result yet, so the test stops here with the
  // editor's status before reading one.
  ASSERT_TRUE(editor->LastBotResult()) << editor->Status();
  EXPECT_TRUE(editor->LastBotResult()->won);
  EXPECT_GE(editor->LastBotResult()->attempts, 1);
  EXPECT_GT(editor->LastBotResult()->swipes, 0);
  EXPECT_THAT(editor->Status(), testing::HasSubstr("Bot: won"));
  // The game has no level of every size the editor makes.
  editor->WidthInput.text = "13";
  editor->HeightInput.text = "17";
  editor->NewButton.Click();
  tw.Step(2);
  editor->PlayTest(true);
  EXPECT_THAT(editor->Status(), testing::HasSubstr("no dark level of 13 x 17"));
}

}  // namespace
