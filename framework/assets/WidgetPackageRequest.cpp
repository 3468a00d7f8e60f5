/*
 * Resolves a UI package and registers it with the engine, all inside Start. The package comes from
 * a loaded bundle or from local resources, depending on the asset manager's current source, but is
 * registered under the same resource path in both cases. A package that cannot be found is logged
 * and left unregistered, and since IsDone is always true the request still counts as finished.
 */
#include "framework/assets/WidgetPackageRequest.h"

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/AssetPaths.h"

namespace TamberGameFramework {

std::shared_ptr<WidgetPackageRequest> WidgetPackageRequest::Create(const std::string& url) {
  auto request = std::make_shared<WidgetPackageRequest>();
  request->Name = url;
  return request;
}

void WidgetPackageRequest::Start() {
  IsStarted = true;
  // Without a "#", find returns npos and substr keeps the whole name; "UIs/AllInOne#xx" gives
  // "UIs/AllInOne".
  const std::string packagePath = Name.substr(0, Name.find('#'));
  const std::string resourcePath = std::string(engine::Resources::kResourceFolder) + packagePath;
  std::shared_ptr<const engine::UIPackageAsset> package;
  if (AssetManager::CurrentSource() == eAssetSource::FROM_ASSETBUNDLES) {
    // Registered under its resource path, where the UI toolkit looks in either source.
    const std::string fileName = AssetPaths::GetFileName(packagePath);
    // The search covers bundles already loaded, so the one holding the package must be loaded
    // before this request starts.
    AssetBundleEx* holder = AssetBundleManager::Get() ? AssetBundleManager::Get()->FindBundleHolding(fileName) : nullptr;
    if (!holder) {
      engine::Debug::LogError("#从包里读取Widget包数据");
      return;
    }
    package = holder->LoadAsset<engine::UIPackageAsset>(fileName);
  } else {
    package = engine::Resources::Load<engine::UIPackageAsset>(resourcePath);
  }
  if (!package) {
    engine::Debug::LogWarning(fmt::format("#WidgetPackageRequest::Start, UI package {0} is not found!", resourcePath));
    return;
  }
  engine::UIPackageAsset::AddPackage(resourcePath, std::move(package));
}

}  // namespace TamberGameFramework
