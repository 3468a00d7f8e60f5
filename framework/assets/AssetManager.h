// The one entry through which game code loads assets and scenes by name. The
// source provider decides, on every load, where they come from:
//   FROM_LOCAL        local resources under "AssetBundles/", cut at the
//                     name's first "."; the bundle name is ignored;
//   FROM_ASSETBUNDLES the file-name part of the name, from the loaded bundle.
// So "Audios/Sfx/bomb" is the resource "AssetBundles/Audios/Sfx/bomb" locally
// and the asset "bomb" of "audios.assetbundle" from bundles.
#pragma once

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/AssetPaths.h"
#include "framework/assets/AssetSource.h"
#include "framework/assets/IAssetVisitor.h"
#include "framework/core/GlobalMonoSingleton.h"

namespace TamberGameFramework {

class AssetManager : public GlobalMonoSingleton<AssetManager> {
 public:
  // A component provider can pass an aliasing pointer to itself:
  //   std::shared_ptr<IAssetSourceProvider>(shared_from_this(), this)
  void SetAssetSourceProvider(std::shared_ptr<IAssetSourceProvider> provider);
  const std::shared_ptr<IAssetSourceProvider>& GetSourceProvider() const { return sourceProvider; }
  // The provider's answer now; FROM_LOCAL when there is no asset manager or provider.
  static eAssetSource CurrentSource();

  engine::AssetPtr LoadAsset(const std::string& assetName, const std::string& assetBundleName);
  template <class T>
  typename engine::AssetTraits<T>::Ptr LoadAsset(const std::string& assetName, const std::string& assetBundleName) {
    if (Source() == eAssetSource::FROM_ASSETBUNDLES) {
      return AssetBundleManager::Get()->LoadAsset<T>(assetBundleName, AssetPaths::GetFileName(assetName));
    }
    auto asset = engine::Resources::Load<T>(LocalPath(assetName));
    if (!asset) AlertAssetLoadingFailed(assetName, assetBundleName);
    return asset;
  }
  engine::AssetPtr LoadAssetFromLocal(const std::string& assetName);
  template <class T>
  typename engine::AssetTraits<T>::Ptr LoadAssetFromLocal(const std::string& assetName) {
    return engine::Resources::Load<T>(assetName);
  }
  void LoadLevel(const std::string& sceneName, const std::string& sceneBundleName);
  void VisitAssetBundles(IAssetVisitor& assetVisitor);

 protected:
  void BeforeStart() override;

 private:
  eAssetSource Source() const;
  static std::string LocalPath(const std::string& assetName);
  static void AlertAssetLoadingFailed(const std::string& assetName, const std::string& assetBundleName);

  std::shared_ptr<IAssetSourceProvider> sourceProvider;
};

}  // namespace TamberGameFramework
