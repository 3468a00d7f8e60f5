/*
 * Runs the start-up as a chain of callbacks: the manifest loads first, its completion queues the
 * shared bundles and the UI package, and their completion builds the splash panel and the game's
 * tables. Only then does a timed routine start that switches the application's state. The panel
 * therefore appears after both loads, and the frame update does nothing until it exists.
 */
#include "game/app/SplashScene.h"

#include "engine/core/Time.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIStage.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/WidgetPackageRequest.h"
#include "framework/core/AppManager.h"
#include "framework/core/NameHash.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/SkinConfig.h"
#include "game/level/LevelConfig.h"
#include "game/ui/AllInOneBinder.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

using TamberGameFramework::AssetBundleManager;

namespace {

engine::Routine DelayGo() {
  // Counted from the end of the initialisation, so loading time comes on top of this delay.
  co_await engine::WaitForSeconds{SplashScene::kDelayBeforeGame};
  // The application is looked up after the wait, since it may have gone meanwhile; then no state
  // change happens.
  if (auto* app = TamberGameFramework::AppManager::Get(); app && app->GetFSM()) {
    app->GetFSM()->ChangeState(TamberGameFramework::NameHash("GAME"));
  }
}

}  // namespace

void SplashScene::StartScene() {
  Scene::StartScene();
  AssetBundleManager* bundles = AssetBundleManager::Get();
  bundles->AddAssetBundleManifestRequest("AssetBundles");
  // The load can finish after this scene is destroyed; the weak reference then reads as empty and
  // the chain stops there.
  engine::WeakRef<SplashScene> self(this);
  bundles->Go([self] {
    if (self) self->LoadSharedContent();
  });
  engine::ui::UIConfig::SetDefaultFont("Local/Fonts/CornerChinese");
}

void SplashScene::LoadSharedContent() {
  AssetBundleManager* bundles = AssetBundleManager::Get();
  for (const char* bundle : {"configs/configfiles.assetbundle", "scenes/loading.abx", "uis/loading.assetbundle",
                             "uis/common.assetbundle", "animations/button.assetbundle"}) {
    bundles->AddAssetBundleRequest(bundle, false);
  }
  // Queued with the bundles, so the callback below runs InitialiseGame, which needs this package
  // for its panel, after the whole batch.
  bundles->AddAssetRequest(TamberGameFramework::WidgetPackageRequest::Create("UIs/AllInOne#xx"));
  engine::WeakRef<SplashScene> self(this);
  bundles->Go([self] {
    if (self) self->InitialiseGame();
  });
}

void SplashScene::InitialiseGame() {
  AllInOne::AllInOneBinder::BindAll();
  ShowSplash();
  LocalizationConfig::Get()->Init();
  LevelConfig::Get()->Init();
  SkinConfig::Get()->Init();
  StartRoutine(DelayGo(), "DelayGo");
}

void SplashScene::ShowSplash() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  splash = engine::ui::UIPackage::CreateObject(AllInOne::kPackageName, "SplashView");
  // Either one can be missing; the splash is then not attached, and the start-up continues without
  // it.
  if (!stage || !splash) return;
  splash->SetSize(stage->RootWidth(), stage->RootHeight());
  stage->AttachPanel(splash, kSplashOrder);
  shownFor = 0.0f;
}

void SplashScene::UpdateScene() {
  if (!splash) return;
  // Unscaled time keeps the sign turning even if the game's time scale is zero.
  shownFor += engine::Time::UnscaledDeltaTime();
  if (auto* sign = splash->GetChild("loading")) {
    sign->SetVisible(shownFor >= kLoadingSignAfter);
    // At 300 degrees a second a turn takes 1.2 s, so the sign first shows at about 180 degrees,
    // after 0.6 s.
    sign->SetRotation(shownFor * 300.0f);
    if (auto* ring = dynamic_cast<engine::ui::UIImage*>(sign)) ring->SetFillAmount(0.3f);
  }
}

void SplashScene::OnRelease() {
  if (splash) {
    // Detached before it is disposed, so the stage is not left holding a dead panel.
    if (engine::ui::UIStage* stage = engine::ui::UIStage::Existing()) stage->DetachPanel(splash.get());
    splash->Dispose();
    splash.reset();
  }
  Scene::OnRelease();
}

}  // namespace huebox
