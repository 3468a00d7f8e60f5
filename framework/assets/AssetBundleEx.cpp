/*
 * Guards a bundle and the manifest behind wrappers that throw when the engine object is absent, so
 * callers get an exception with a message in place of a null access. Release counts users down and
 * lets go of the bundle with the last one.
 */
#include "framework/assets/AssetBundleEx.h"

#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Exception.h"

namespace TamberGameFramework {

void AssetBundleEx::Check(const char* message) const {
  if (!assetBundle) throw engine::Exception(message);
}

engine::AssetPtr AssetBundleEx::LoadAsset(const std::string& assetName) {
  Check("#AssetBundleEx::LoadAsset, asset bundle is invalid!");
  return assetBundle->LoadAsset(assetName);
}

std::shared_ptr<engine::AssetBundleLoadRequest> AssetBundleEx::LoadAssetAsync(const std::string& assetName) {
  Check("#AssetBundleEx::LoadAssetAsync, asset bundle is invalid!");
  return assetBundle->LoadAssetAsync(assetName);
}

// With a count of 2 the first call returns false and leaves the bundle usable; the second unloads
// it and returns true. From then on Check throws for every load.
bool AssetBundleEx::Release() {
  --referenceCount;
  if (referenceCount > 0) return false;
  if (assetBundle) assetBundle->Unload();
  assetBundle.reset();
  return true;
}

std::vector<std::string> AssetBundleManifestEx::GetAllDependencies(const std::string& assetBundleName) const {
  if (!manifest) throw engine::Exception("#AssetBundleManifestEx::GetAllDependencies, manifest is invalid!");
  return manifest->GetAllDependencies(assetBundleName);
}

std::vector<std::string> AssetBundleManifestEx::GetAllAssetBundlesWithVariant() const {
  if (!manifest) throw engine::Exception("#AssetBundleManifestEx::GetAllDependencies, manifest is invalid!");
  return manifest->GetAllAssetBundlesWithVariant();
}

}  // namespace TamberGameFramework
