/*
 * Turns each kind of preload unit into a request to the asset bundle manager, with preloadInfo
 * saying what to load.
 */
#include "framework/scenes/PreloadUnit.h"

#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/WidgetPackageRequest.h"

namespace TamberGameFramework {

void PreloadAssetBundleUnit::DoPreload() { AssetBundleManager::Get()->AddAssetBundleRequest(preloadInfo, false); }

void PreloadWidgetPackageUnit::DoPreload() {
  AssetBundleManager::Get()->AddAssetRequest(WidgetPackageRequest::Create(preloadInfo));
}

}  // namespace TamberGameFramework
