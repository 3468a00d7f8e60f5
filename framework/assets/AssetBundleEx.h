// A loaded asset bundle with its reference count. The count starts at 1 and
// the engine bundle is unloaded when a release brings it to 0; assets already
// taken from it stay alive. A registration without an engine bundle (a
// download that failed) refuses every load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "framework/core/Base.h"

namespace TamberGameFramework {

class AssetBundleEx : public Base {
 public:
  explicit AssetBundleEx(std::shared_ptr<engine::AssetBundle> assetBundle) : assetBundle(std::move(assetBundle)) {}

  const std::shared_ptr<engine::AssetBundle>& NativeAssetBundle() const { return assetBundle; }
  int ReferenceCount() const { return referenceCount; }

  engine::AssetPtr LoadAsset(const std::string& assetName);
  template <class T>
  typename engine::AssetTraits<T>::Ptr LoadAsset(const std::string& assetName) {
    Check("#AssetBundleEx::LoadAsset<T>, asset bundle is invalid!");
    return assetBundle->LoadAsset<T>(assetName);
  }
  template <class T>
  std::vector<typename engine::AssetTraits<T>::Ptr> LoadAll() {
    Check("#AssetBundleEx::LoadAll<T>, asset bundle is invalid!");
    return assetBundle->LoadAllAssets<T>();
  }
  std::shared_ptr<engine::AssetBundleLoadRequest> LoadAssetAsync(const std::string& assetName);

  void Retain() { ++referenceCount; }
  // True when the bundle is gone.
  bool Release();

 private:
  void Check(const char* message) const;

  int referenceCount = 1;
  std::shared_ptr<engine::AssetBundle> assetBundle;
};

// The manifest of all bundles; refuses every question when it has none.
class AssetBundleManifestEx : public Base {
 public:
  explicit AssetBundleManifestEx(std::shared_ptr<const engine::AssetBundleManifest> manifest)
      : manifest(std::move(manifest)) {}
  std::vector<std::string> GetAllDependencies(const std::string& assetBundleName) const;
  std::vector<std::string> GetAllAssetBundlesWithVariant() const;
  const std::shared_ptr<const engine::AssetBundleManifest>& Manifest() const { return manifest; }

 private:
  std::shared_ptr<const engine::AssetBundleManifest> manifest;
};

}  // namespace TamberGameFramework
