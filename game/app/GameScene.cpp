/*
 * Runs the game's main scene: it sets up the camera, light, shadows and effect templates, and
 * swaps level controllers as the game restarts. StartScene creates the first controller, finds the
 * scene's services, subscribes to the game events and only then asks for the first view. From
 * there the handlers drive it: a restart replaces the controller, a revive goes to the current
 * one, and state, shadow and popup events switch scene objects. The controller, camera adjuster,
 * light and layer are held by weak references, so each must be checked for null at use.
 */
#include "game/app/GameScene.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIView.h"
#include "game/app/HueboxApp.h"
#include "game/shared/events/GameEvents.h"
#include "game/level/DungeonController.h"
#include "game/ui/HouseAdsPresenter.h"
#include "game/ui/LeaderboardPresenter.h"
#include "services/ads/AdsManager.h"
#include "services/audio/AudioManager.h"

namespace huebox {

void GameScene::OnAwake() {
  Scene::OnAwake();
  cellShader = engine::Shader::Find(kCellShader);
  // From bundles the templates arrive with the scene's bundle, before StartScene.
  if (TamberGameFramework::AssetManager::CurrentSource() != TamberGameFramework::eAssetSource::FROM_ASSETBUNDLES) {
    LoadFxTemplates();
  }
}

void GameScene::LoadFxTemplates() {
  // StartScene calls this again after OnAwake, and this test makes the second call free once both
  // templates are there. If either is missing, both are requested again.
  if (monsterFx && playerFx) return;
  auto* assets = TamberGameFramework::AssetManager::Get();
  monsterFx = assets->LoadAsset<engine::Prefab>("Fx/MonsterFx", kFxBundle);
  playerFx = assets->LoadAsset<engine::Prefab>("Fx/PlayerFx", kFxBundle);
}

void GameScene::OnRelease() {
  colorMaterialMap.Clear();
  Scene::OnRelease();
}

void GameScene::SetLightLayer(TamberGameFramework::LightingLayer* layer) {
  lightLayer = engine::WeakRef<TamberGameFramework::LightingLayer>(layer);
}

void GameScene::SetCameraAdjuster(CameraAdjuster* adjuster) {
  cameraAdjuster = engine::WeakRef<CameraAdjuster>(adjuster);
}

void GameScene::FindLevelServices() {
  if (engine::Camera* main = engine::Camera::Main()) {
    auto* adjuster = main->GetSceneObject().GetComponent<CameraAdjuster>();
    // A main camera without an adjuster gets one here, because ConfigCamera can do nothing without
    // it.
    if (!adjuster) adjuster = main->GetSceneObject().AddComponent<CameraAdjuster>();
    SetCameraAdjuster(adjuster);
  }
  if (auto* object = engine::SceneObject::Find("LightingLayer")) {
    SetLightLayer(object->GetComponent<TamberGameFramework::LightingLayer>());
  }
}

TamberGameFramework::PoolableParticleEffect* GameScene::SpawnFx(const engine::PrefabPtr& fx, const glm::vec3& pt) {
  if (!fx) return nullptr;
  engine::SceneObject* clone = TamberGameFramework::PoolManager::Get()->Spawn(fx);
  if (!clone) return nullptr;
  clone->GetTransform().SetParent(&GetTransform(), true);
  // Set after parenting, so that pt is the position the clone ends up with.
  clone->GetTransform().SetPosition(pt);
  // Callers must expect null: for a missing template, a failed spawn or a clone without this
  // component.
  return clone->GetComponent<TamberGameFramework::PoolableParticleEffect>();
}

TamberGameFramework::PoolableParticleEffect* GameScene::CreateMonsterFx(const glm::vec3& pt) {
  return SpawnFx(monsterFx, pt);
}

TamberGameFramework::PoolableParticleEffect* GameScene::CreatePlayerFx(const glm::vec3& pt) {
  return SpawnFx(playerFx, pt);
}

void GameScene::ConfigCamera(const glm::vec3& pt, const glm::vec3& target) {
  CameraAdjuster* adjuster = cameraAdjuster.Get();
  if (!adjuster) {
    engine::Debug::LogWarning("#GameScene::ConfigCamera, no camera adjuster");
    return;
  }
  adjuster->GetTransform().SetPosition(pt);
  if (engine::Transform* look = adjuster->LookTarget()) look->SetPosition(target);
  // Both positions are set by now, and the adjuster searches for its framing from them at its next
  // LateUpdate.
  adjuster->SettleOnNextFrame(kCameraApproach);
}

// An 8 x 10 grid starts the camera at x 3.5 and puts the target at (3, 5, 0). The camera position
// is only a starting point, which the adjuster then corrects.
void GameScene::FrameGrid(int width, int height) {
  // Integer halves: the target is a cell centre for every grid size.
  ConfigCamera({float(width - 1) * 0.5f, -22.0f, -100.0f}, {float((width - 1) / 2), float((height - 2) / 2 + 1), 0.0f});
}

engine::MaterialPtr GameScene::MaterialFromColor(const engine::Color& c, bool /*withLight*/) {
  return colorMaterialMap.Get(c);
}

engine::MaterialPtr GameScene::MaterialFromTexture(const engine::TexturePtr& tex, std::int32_t sizeX,
                                                   std::int32_t sizeY, std::int32_t xOffset, std::int32_t yOffset) {
  // Covers a call made when OnAwake has not run or did not find the shader.
  if (!cellShader) cellShader = engine::Shader::Find(kCellShader);
  auto material = engine::Material::Create(cellShader);
  material->SetMainTexture(tex);
  const float sx = float(sizeX);
  const float sy = float(sizeY);
  // The texture is treated as a sheet of sizeX by sizeY tiles and the material shows one of them.
  // In a 4 x 2 sheet, offset (1, 1) gives scale (0.25, 0.5) and offset (0.25, 0.5). Neither size
  // may be 0, as both are divisors.
  material->SetMainTextureScale({1.0f / sx, 1.0f / sy});
  material->SetMainTextureOffset({float(xOffset) / sx, float(yOffset) / sy});
  material->SetHideFlags(engine::HideFlags::DontSave);
  return material;
}

}  // namespace huebox

namespace huebox {

int GameScene::CalculateShadowMapSize(int screenWidth, int screenHeight, engine::ShadowResolution quality) {
  // The longer side times 1.9 is rounded up to a power of two: 480 x 320 wants about 912 and gets
  // 1024, which Medium cuts to 512 and Low to 256.
  const int wanted = int(float(std::max(screenWidth, screenHeight)) * 1.9f);
  int size = 1;
  while (size < wanted) size *= 2;
  if (quality == engine::ShadowResolution::Low) size /= 4;
  if (quality == engine::ShadowResolution::Medium) size /= 2;
  // The cap comes after the quality cut. A 1920 screen starts at 4096, so even Low ends at 1024;
  // capping first would leave it 256.
  return std::min(size, 1024);
}

LevelController* GameScene::CreateController() {
  engine::SceneObject* holder = GetSceneObject().GetWorld().CreateObject("LevelController");
  auto* created = holder->AddComponent<DungeonController>();
  // Only the reference is replaced. A previous controller must be cleaned up and destroyed by the
  // caller beforehand, as the restart handler does.
  controller = created;
  return created;
}

void GameScene::ApplyShadowSetting() {
  if (engine::Light* light = directionalLight.Get()) {
    light->SetShadows(HueboxApp::ShadowEnabled() ? engine::LightShadows::Soft : engine::LightShadows::None);
  }
}

std::vector<TamberGameFramework::PreloadUnitPtr> GameScene::GetPreloadList() {
  // This test also guards the dereference of the optional name below.
  if (!SceneBundleName() ||
      TamberGameFramework::AssetManager::CurrentSource() != TamberGameFramework::eAssetSource::FROM_ASSETBUNDLES) {
    return {};
  }
  return {std::make_shared<TamberGameFramework::PreloadAssetBundleUnit>(*SceneBundleName())};
}

void GameScene::StartScene() {
  LoadFxTemplates();
  Scene::StartScene();
  const int size = CalculateShadowMapSize(engine::Screen::Width(), engine::Screen::Height(),
                                          engine::QualitySettings::GetShadowResolution());
  engine::Debug::Log(fmt::format(">>>SIZE: {}, {}, {}", engine::Screen::Width(), engine::Screen::Height(), size));
  CreateController()->SetParentScene(this);
  FindLevelServices();
  if (engine::SceneObject* lightObject = engine::SceneObject::Find("Directional Light")) {
    directionalLight = lightObject->GetComponent<engine::Light>();
  }
  // Has to follow the search for the light; before it the reference is empty and the call would do
  // nothing.
  ApplyShadowSetting();
  if (engine::Light* light = directionalLight.Get()) light->SetShadowCustomResolution(size);
  if (auto* layer = LightLayer()) layer->SetMaxLights(8);
  // Found before the subscriptions, so the first state change can already show or hide it.
  titleCube = engine::WeakRef<engine::SceneObject>(engine::SceneObject::Find("Huebox"));
  SubscribeToEvent(GameRestartEvent::EVENT_NAME,
                   [this](TamberGameFramework::BaseEvent& e) { HandleGameRestartEvent(e); });
  SubscribeToEvent(GameReviveEvent::EVENT_NAME,
                   [this](TamberGameFramework::BaseEvent& e) { HandleGameReviveEvent(e); });
  SubscribeToEvent(GameChangeStateEvent::EVENT_NAME,
                   [this](TamberGameFramework::BaseEvent& e) { HandleGameChangeStateEvent(e); });
  SubscribeToEvent(GameShadowEvent::EVENT_NAME,
                   [this](TamberGameFramework::BaseEvent& e) { HandleGameShadowEvent(e); });
  // Sent after the subscriptions, so a game event raised in answer to the view finds its handler
  // in place.
  SendEvent(TamberGameFramework::PoolManager::Get()->Spawn<UIGameShowViewEvent>());
  if (auto* audio = TamberGameFramework::AudioManager::Get()) audio->PlayBGM("title_bg");
  if (auto* ads = AdsManager::Get()) ads->ShowBanner();
}

void GameScene::HandleGameRestartEvent(TamberGameFramework::BaseEvent& evt) {
  // The cast is unchecked and relies on this handler being subscribed under GameRestartEvent's
  // name alone.
  const auto& restart = static_cast<GameRestartEvent&>(evt);
  const GameStates state = restart.State;
  if (restart.ShowInterstitial) {
    if (auto* ads = AdsManager::Get()) ads->ShowInterstitial();
  }
  // The old controller is fetched and torn down before CreateController, which overwrites the
  // reference to it.
  if (LevelController* old = controller.Get()) {
    old->Cleanup();
    engine::SceneObject::Destroy(&old->GetSceneObject());
  }
  LevelController* next = CreateController();
  next->ChangeState(state);
  next->SetParentScene(this);
}

void GameScene::HandleGameReviveEvent(TamberGameFramework::BaseEvent&) {
  if (LevelController* current = controller.Get()) current->Revive();
}

void GameScene::HandleGameChangeStateEvent(TamberGameFramework::BaseEvent& evt) {
  // It turns and changes colour many times a second: fine over the title
  // page, a distraction during play and behind the game-over page.
  const auto* change = dynamic_cast<GameChangeStateEvent*>(&evt);
  if (auto* cube = titleCube.Get(); cube && change) cube->SetActive(change->State == GameStates::TITLE);
}

void GameScene::HandleGameShadowEvent(TamberGameFramework::BaseEvent&) { ApplyShadowSetting(); }

bool GameScene::IsTouchOnBanner() const {
  auto* houseAds = GetSceneObject().GetWorld().GetSystem<HouseAdsPresenter>();
  return houseAds && houseAds->TouchIsOnBanner();
}

// Covered means a full-screen ad, an open leaderboard or at least one opened popup view. Other
// opened views do not count, and without a UI manager the answer is false.
bool GameScene::IsGameCovered() const {
  if (!AdsManager::IsNull() && AdsManager::Get()->FullScreenAdShowing()) return true;
  engine::World& world = GetSceneObject().GetWorld();
  if (auto* board = world.GetSystem<LeaderboardPresenter>(); board && board->Leaderboard()) return true;
  // Looked up once: a search of the whole scene every frame is the costliest part of a headless frame.
  if (!ui)
    ui = engine::WeakRef<TamberGameFramework::UIManager>(world.FindObjectOfType<TamberGameFramework::UIManager>());
  const TamberGameFramework::UIManager* manager = ui.Get();
  if (!manager) return false;
  const auto views = manager->OpenedViews();
  return std::any_of(views.begin(), views.end(), [](const TamberGameFramework::UIView* v) { return v->IsPopup(); });
}

TamberGameFramework::eDeviceQualityLevels GameScene::DeviceQuality() const {
  using TamberGameFramework::AppManager;
  const auto* app = AppManager::IsNull() ? nullptr : dynamic_cast<const HueboxApp*>(AppManager::Get());
  // Without an app, or with one of another type, the quality counts as LOW, which also keeps
  // HandlePopupEvent from touching the lighting.
  return app ? app->DeviceQualityLevels() : TamberGameFramework::eDeviceQualityLevels::LOW;
}

void GameScene::HandlePopupEvent(TamberGameFramework::BaseEvent& evt) {
  Scene::HandlePopupEvent(evt);
  const auto* popup = dynamic_cast<TamberGameFramework::UIEvents::UIManagerPopupViewEvent*>(&evt);
  if (!popup || DeviceQuality() <= TamberGameFramework::eDeviceQualityLevels::LOW) return;
  TamberGameFramework::LightingLayer* layer = LightLayer();
  engine::Transform* parent = layer ? layer->GetTransform().Parent() : nullptr;
  if (!parent) return;
  // The layer's parent is switched, so everything beneath it goes off while a popup is open and
  // comes back when it closes. The layer is reached through the stored reference, not searched for
  // by name each time.
  parent->GetSceneObject().SetActive(!popup->IsOpen);
}

LevelController* GameScene::Controller() const { return controller.Get(); }

}  // namespace huebox
