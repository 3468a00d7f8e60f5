/*
 * Every call that loads by name first asks the provider which source is in force, so a change of
 * provider or of its answer takes effect on the next load. Bundle loads pass through the bundle
 * manager with the directory part of the name removed, while local loads go to the engine's
 * resources under the path LocalPath builds. A provider answering FROM_LOCAL is installed at
 * BeforeStart and stays until SetAssetSourceProvider replaces it.
 */
#include "framework/assets/AssetManager.h"

#include "engine/core/World.h"

namespace TamberGameFramework {

void AssetManager::BeforeStart() { sourceProvider = std::make_shared<DefaultAssetSourceProvider>(); }

void AssetManager::SetAssetSourceProvider(std::shared_ptr<IAssetSourceProvider> provider) {
  sourceProvider = std::move(provider);
}

eAssetSource AssetManager::Source() const {
  if (!sourceProvider) return eAssetSource::FROM_LOCAL;
  // Only the exact FROM_ASSETBUNDLES value, 1, selects bundles; an answer such as 2 counts as
  // local.
  return sourceProvider->GetAssetSourceType() == static_cast<int>(eAssetSource::FROM_ASSETBUNDLES)
             ? eAssetSource::FROM_ASSETBUNDLES
             : eAssetSource::FROM_LOCAL;
}

eAssetSource AssetManager::CurrentSource() {
  AssetManager* manager = Get();
  return manager ? manager->Source() : eAssetSource::FROM_LOCAL;
}

std::string AssetManager::LocalPath(const std::string& assetName) {
  // The cut is at the first dot of the whole name, directories included: "a.b/c.txt" leaves just
  // "a" after the folder prefix.
  return std::string(engine::Resources::kResourceFolder) + AssetPaths::RemoveFileNameExtension(assetName);
}

void AssetManager::AlertAssetLoadingFailed(const std::string& assetName, const std::string& assetBundleName) {
  engine::Debug::LogWarning(
      fmt::format("#AssetManager::AlertAssetLoadingFailed, asset: {0} in assetbundle: {1} is not found!", assetName,
                  assetBundleName));
}

engine::AssetPtr AssetManager::LoadAsset(const std::string& assetName, const std::string& assetBundleName) {
  engine::Debug::Log(
      fmt::format("#AssetManager::LoadAsset, asset name: {0}, asset bundle name: {1}", assetName, assetBundleName));
  if (Source() == eAssetSource::FROM_ASSETBUNDLES) {
    return AssetBundleManager::Get()->LoadAsset(assetBundleName, AssetPaths::GetFileName(assetName));
  }
  auto asset = engine::Resources::Load(LocalPath(assetName));
  if (!asset) AlertAssetLoadingFailed(assetName, assetBundleName);
  return asset;
}

// The name must already be the full resource path: no folder is prefixed, no extension is cut, and
// a null result is not logged here.
engine::AssetPtr AssetManager::LoadAssetFromLocal(const std::string& assetName) {
  return engine::Resources::Load(assetName);
}

void AssetManager::LoadLevel(const std::string& sceneName, const std::string& sceneBundleName) {
  if (Source() == eAssetSource::FROM_ASSETBUNDLES) {
    AssetBundleManager::Get()->LoadLevel(sceneBundleName, AssetPaths::GetFileName(sceneName));
    return;
  }
  GetSceneObject().GetWorld().LoadScene(sceneName);
}

void AssetManager::VisitAssetBundles(IAssetVisitor& assetVisitor) {
  // With local assets the visitor is not called at all, not even with an empty list.
  if (Source() != eAssetSource::FROM_ASSETBUNDLES) return;
  assetVisitor.AddAssetBundleList(AssetBundleManager::Get()->GetNativeLoadedAssetBundles());
}

}  // namespace TamberGameFramework
