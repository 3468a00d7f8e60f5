#include "game/app/SplashScene.h"

#include "engine/ui/UIConfig.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/WidgetPackageRequest.h"
#include "framework/core/AppManager.h"
#include "framework/core/NameHash.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/SkinConfig.h"
#include "game/level/LevelConfig.h"
#include "game/ui/AllInOneBinder.h"

namespace Huebox {

using TamberGameFramework::AssetBundleManager;

namespace {

engine::Routine DelayGo() {
  co_await engine::WaitForSeconds{SplashScene::kDelayBeforeGame};
  if (auto* app = TamberGameFramework::AppManager::Get(); app && app->GetFSM()) {
    app->GetFSM()->ChangeState(TamberGameFramework::NameHash("GAME"));
  }
}

}  // namespace

void SplashScene::StartScene() {
  Scene::StartScene();
  AssetBundleManager* bundles = AssetBundleManager::Get();
  bundles->AddAssetBundleManifestRequest("AssetBundles");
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
  bundles->AddAssetRequest(TamberGameFramework::WidgetPackageRequest::Create("UIs/AllInOne#xx"));
  engine::WeakRef<SplashScene> self(this);
  bundles->Go([self] {
    if (self) self->InitialiseGame();
  });
}

void SplashScene::InitialiseGame() {
  AllInOne::AllInOneBinder::BindAll();
  LocalizationConfig::Get()->Init();
  LevelConfig::Get()->Init();
  SkinConfig::Get()->Init();
  StartRoutine(DelayGo(), "DelayGo");
}

}  // namespace Huebox
