// Converts added asset packages into UI toolkit packages.
#include "engine/ui/AssetPackageSource.h"

#include "engine/assets/UIPackageAsset.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

// Takes the first added path whose last segment equals the name and whose asset can be fetched,
// then hands its JSON text and a picture lookup to the toolkit loader. InstallAssetPackageSource
// registers this function as the loader's source.
std::shared_ptr<UIPackage> LoadPackageFromAssets(const std::string& name) {
  for (const std::string& path : engine::UIPackageAsset::AddedPackagePaths()) {
    const auto slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last != name) continue;
    std::shared_ptr<const engine::UIPackageAsset> asset = engine::UIPackageAsset::GetPackage(path);
    if (!asset) continue;
    // The lambda holds a share of the asset, so the picture map lives as long as the lambda does.
    auto pictures = [asset](const std::string& file) -> ImagePtr {
      const auto it = asset->Pictures().find(engine::UIPackageAsset::FileStem(file));
      return it == asset->Pictures().end() ? nullptr : it->second;
    };
    return UIPackage::LoadFromJson(name, asset->Data().dump(), pictures);
  }
  return nullptr;
}

void InstallAssetPackageSource() { UIPackage::SetPackageSource(&LoadPackageFromAssets); }

}  // namespace engine::ui
