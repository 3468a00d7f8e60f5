/*
 * Sets the application up in stages, each an override that also runs its base class's version. The
 * start stage comes down to one decision, the device's quality class, which then drives the shadow
 * setting, the engine's quality level and the lighting overlay's fades. It also hooks in the
 * services that need game knowledge, passing them small callbacks instead of data. The later
 * stages add the leaderboard subsystem, the states and the mediators, which this object keeps in a
 * list.
 */
#include "game/app/HueboxApp.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/scenes/LoadingState.h"
#include "framework/ui/UIViewMediator.h"
#include "framework/ui/UIWidgetUtils.h"
#include "framework/utils/EngineUtils.h"
#include "game/shared/lighting/LightingLayer.h"
#include "game/app/states/GameStates.h"
#include "game/level/LevelConfig.h"
#include "game/ui/CustomizeMediator.h"
#include "game/ui/GameMediator.h"
#include "game/ui/HouseAdsPresenter.h"
#include "game/ui/LeaderboardPresenter.h"
#include "game/ui/SettingsMediator.h"
#include "game/ui/TipsMediator.h"
#include "services/ads/AdsManager.h"
#include "services/leaderboard/LeaderboardSystem.h"
#include "services/social/GameServicesAndroid.h"
#include "services/device/Platform.h"

namespace huebox {

HueboxApp* HueboxApp::GetThis() {
  // No manager at all is a normal answer, null; a manager of another type is a setup error and
  // throws.
  if (IsNull()) return nullptr;
  auto* app = dynamic_cast<HueboxApp*>(Get());
  if (!app) throw engine::Exception("The application manager is not a HueboxApp");
  return app;
}

bool HueboxApp::ShadowEnabled() { return ShadowSetting::Enabled(); }

void HueboxApp::SetShadowEnabled(bool value) { ShadowSetting::SetEnabled(value); }

void HueboxApp::BeforeStart() {
  TamberGameFramework::UIWidgetUtils::DESIGN_RESOLUTION_X = 720;
  TamberGameFramework::UIWidgetUtils::DESIGN_RESOLUTION_Y = 1280;
  // Decided before anything below reads it; until this line the member holds its default, HIGH.
  deviceQualityLevels = TamberGameFramework::EngineUtils::RecommendedDeviceQualityLevel();
  // The overlay skips its fades on the lowest class; it asks whichever application runs.
  TamberGameFramework::LightingLayer::SetLowQualityCheck([] {
    // Captures nothing and looks the application up on each call, so no pointer to this object
    // outlives it. Without a HueboxApp the answer is false, and the fades stay.
    const auto* app = IsNull() ? nullptr : dynamic_cast<const HueboxApp*>(Get());
    return app && app->DeviceQualityLevels() == eDeviceQualityLevels::LOW;
  });
  // The portrait design stays whole in any window: 9 : 16, with bars around it.
  engine::Screen::SetFrameAspect(9.0f / 16.0f);
  const auto current = engine::Screen::CurrentResolution();
  // Wide screens render at half size in both directions, keeping their shape: 1080 x 1920 becomes
  // 540 x 960, while a width of exactly 720 is left as it is.
  if (current.width > 720) {
    engine::Screen::SetResolution(current.width / 2, current.height / 2, engine::Screen::FullScreen());
  }
  // The comparison relies on LOW being the smallest value of the enum: LOW turns shadows off, any
  // higher class turns them on.
  SetShadowEnabled(deviceQualityLevels > eDeviceQualityLevels::LOW);
  // The enum's number is used directly as the engine's level index, so reordering the enum would
  // select different levels.
  engine::QualitySettings::SetQualityLevel(static_cast<int>(deviceQualityLevels));
  AdsManager::Get()->Initialize();
  GetSceneObject().GetWorld().GetOrAddSystem<HouseAdsPresenter>();     // the desktop draws its own ads
  GetSceneObject().GetWorld().GetOrAddSystem<LeaderboardPresenter>();  // and its own leaderboard screen
  // The level list is read when the question is asked, not here, as the splash scene initialises
  // LevelConfig only later.
  GameServicesAndroid::Get()->SetLevelExists([](int levelId) {
    const auto& levels = LevelConfig::Get()->Levels();
    return std::any_of(levels.begin(), levels.end(), [levelId](const LevelConfigItem& l) { return l.ID == levelId; });
  });
  TamberGameFramework::Platform::Get();
  AppManager::BeforeStart();
}

void HueboxApp::InitSubsystems() {
  AppManager::InitSubsystems();
  CreateSubsystem<LeaderboardSystem>();
}

void HueboxApp::InitializeStateMachines() {
  AppManager::InitializeStateMachines();
  GetFSM()->RegisterState(std::make_shared<SplashState>());  // entered at once
  GetFSM()->RegisterState(std::make_shared<TamberGameFramework::LoadingState>());
  GetFSM()->RegisterState(std::make_shared<GameState>());
}

void HueboxApp::InitializeView() {
  AppManager::InitializeView();
  // Emptied first, so a second call replaces the mediators instead of adding a second set.
  mediators.clear();
  mediators.push_back(TamberGameFramework::UIViewMediator::Create<GameMediator>());
  mediators.push_back(TamberGameFramework::UIViewMediator::Create<SettingsMediator>());
  mediators.push_back(TamberGameFramework::UIViewMediator::Create<CustomizeMediator>());
  mediators.push_back(TamberGameFramework::UIViewMediator::Create<TipsMediator>());
}

}  // namespace huebox
