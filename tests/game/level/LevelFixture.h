// A fresh world with the game's components, a game scene and a level
// controller whose size and obstacles each test chooses.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/utils/EngineUtils.h"
#include "game/app/GameComponents.h"
#include "game/app/GameScene.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/shared/lighting/LightingLayer.h"
#include "game/level/FillActor.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerActor.h"
#include "game/level/StageConfig.h"
#include "tests/support/TestWorld.h"

namespace level_testing {

// Counts the sounds the cube asks for instead of playing them.
class CountingPlayer : public huebox::PlayerActor {
 public:
  std::vector<std::string> sounds;

 protected:
  void PlaySfx(const std::string& soundName) override { sounds.push_back(soundName); }
};

// A level of any size, with obstacle walls where the test puts them.
class TestLevel : public huebox::LevelController {
 public:
  void Configure(int width, int height, std::vector<huebox::GridPosition> obstacleCells, bool dark = false) {
    huebox::LevelConfigItem item;
    item.ID = 1;
    item.Width = width;
    item.Height = height;
    item.StageName = "Test";
    item.DarkEnabled = dark;
    SetConfigItem(item);
    obstacles = std::move(obstacleCells);
  }
  // A stage description that the level places instead of its obstacle list.
  void UseStage(std::string text) { stageText = std::move(text); }

 protected:
  void LoadExtra(const std::string& /*id*/) override {
    if (!stageText.empty()) {
      std::string problem;
      auto stage = huebox::StageConfig::Parse(stageText, Dimensions.x, Dimensions.y, &problem);
      EXPECT_TRUE(stage) << problem;
      if (stage) ApplyStage(std::make_shared<const huebox::StageConfig>(std::move(*stage)));
      return;
    }
    const auto wall = LoadTemplate("Objects/Wall");
    for (const auto& p : obstacles) {
      // Obstacle walls are made first, like a stage's.
      if (auto* w = CreateWall(wall, float(p.x), float(p.y), 1.0f, 1.0f)) dynWalls.push_back(w);
    }
  }

 private:
  std::string stageText;
};

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    huebox::RegisterGameComponents();
    engine::ComponentRegistry::Register<CountingPlayer>("PlayerActor");
    TamberGameFramework::EngineUtils::DeleteKey("skin_index0");
    TamberGameFramework::EngineUtils::DeleteKey("skin_index1");
    huebox::SkinConfig::Get()->Init();
    scene = engine::SceneObject::Create("GameScene")->AddComponent<huebox::GameScene>();
    receiver.SubscribeToEvent(huebox::GameChangeStateEvent::EVENT_NAME, [this](TamberGameFramework::BaseEvent& e) {
      states.push_back(static_cast<huebox::GameChangeStateEvent&>(e).State);
    });
    receiver.SubscribeToEvent(huebox::UIGameRefreshProgressEvent::EVENT_NAME,
                              [this](TamberGameFramework::BaseEvent& e) {
                                progress.push_back(static_cast<huebox::UIGameRefreshProgressEvent&>(e).Progress);
                              });
  }

  void TearDown() override {
    receiver.UnsubscribeFromAllEvents();
    engine::Screen::ClearDisplay();
    if (auto* skins = huebox::SkinConfig::Existing()) skins->Dispose();
    if (auto* bus = TamberGameFramework::EventManager::Existing()) bus->Dispose();
  }

  TestLevel* Start(int width, int height, std::vector<huebox::GridPosition> obstacles = {}, std::string stage = {}) {
    auto* object = engine::SceneObject::Create("Level");
    level = object->AddComponent<TestLevel>();
    level->Configure(width, height, std::move(obstacles));
    level->UseStage(std::move(stage));
    level->SetParentScene(scene);
    tw.Step();  // the controller sets the level up on its start
    return level;
  }

  // A main camera and a darkness overlay, found by the scene as in the game.
  void AddCameraAndLighting() {
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    auto* overlay = engine::SceneObject::Create("LightingLayer");
    overlay->AddComponent<engine::SpriteRenderer>();
    overlay->AddComponent<TamberGameFramework::LightingLayer>();
    scene->FindLevelServices();
  }

  CountingPlayer* Player() const { return static_cast<CountingPlayer*>(level->ControlPlayer.Get()); }
  huebox::CellActor* Cell(int x, int y) const { return level->CellAt(x, y); }
  int Claimed() const {
    int n = 0;
    for (auto* c : level->Cells()) n += c->IsDrawn ? 1 : 0;
    return n;
  }
  // Enters the cells one after another, as the cube's moves report them.
  void Enter(std::initializer_list<huebox::GridPosition> cells) {
    for (const auto& p : cells) Player()->GridChanged(p);
  }

  testing_support::TestWorld tw;
  huebox::GameScene* scene = nullptr;
  TestLevel* level = nullptr;
  TamberGameFramework::EventReceiver receiver;
  std::vector<huebox::GameStates> states;
  std::vector<float> progress;
};

}  // namespace level_testing
