#include "framework/assets/WidgetPackageRequest.h"

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/assets/UIPackage.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetManager.h"

namespace TamberGameFramework {

std::shared_ptr<WidgetPackageRequest> WidgetPackageRequest::Create(const std::string& url) {
  auto request = std::make_shared<WidgetPackageRequest>();
  request->Name = url;
  return request;
}

void WidgetPackageRequest::Start() {
  IsStarted = true;
  const std::string packagePath = Name.substr(0, Name.find('#'));
  if (AssetManager::CurrentSource() == eAssetSource::FROM_ASSETBUNDLES) {
    engine::Debug::LogError("#从包里读取Widget包数据");
    return;
  }
  const std::string resourcePath = std::string(engine::Resources::kResourceFolder) + packagePath;
  auto package = engine::Resources::Load<engine::UIPackage>(resourcePath);
  if (!package) {
    engine::Debug::LogWarning(fmt::format("#WidgetPackageRequest::Start, UI package {0} is not found!", resourcePath));
    return;
  }
  engine::UIPackage::AddPackage(resourcePath, std::move(package));
}

}  // namespace TamberGameFramework
