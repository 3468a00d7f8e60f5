// Loads the game's asset bundles. Callers queue requests (the manifest,
// bundles with their dependencies, UI packages, gates) and start the queue
// with Go; one frame routine then works through it strictly in order, one
// request at a time, and calls the completion callback once it is empty.
// TotalCount and FinishedCount report the progress of the last Go. Loaded
// bundles are reference counted together with the bundles they depend on;
// the static bundles never gain references from repeated requests and are
// never released by UnloadAssetBundles. A per-frame list serves asynchronous
// single-asset loads.
//
// With the asset source FROM_LOCAL the queue skips every request that
// supports simulation (costing 0.01 s and a frame each), so only UI package
// requests run. Bundles are read from "AssetBundles/" under the data folder.
// The manager's messages name it "AssetBundleController".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Exception.h"
#include "engine/core/Routine.h"
#include "framework/assets/AssetBundleEx.h"
#include "framework/assets/AssetRequest.h"
#include "framework/core/GlobalMonoSingleton.h"

namespace TamberGameFramework {

class AssetBundleManager : public GlobalMonoSingleton<AssetBundleManager> {
 public:
  // In the order they are listed; IsStatic compares names exactly.
  static const std::vector<std::string>& StaticAssetBundles();
  static bool IsStatic(const std::string& assetBundleName);
  // "file:///" + the writable path + "AssetBundles/".
  static std::string UrlRoot();

  void AddAssetBundleManifestRequest(const std::string& manifestName);
  void AddAssetBundleRequest(const std::string& assetBundleName, bool isDependencies);
  void AddAssetRequest(std::shared_ptr<AssetRequest> request);
  void AddAsyncAssetRequest(std::shared_ptr<AssetRequest> request);
  void Go(std::function<void()> completedAction);
  int TotalCount() const { return totalCount; }
  int FinishedCount() const { return finishedCount; }

  AssetBundleEx* GetLoadedAssetBundle(const std::string& assetBundleName) const;
  engine::AssetPtr LoadAsset(const std::string& assetBundleName, const std::string& assetName);
  template <class T>
  typename engine::AssetTraits<T>::Ptr LoadAsset(const std::string& assetBundleName, const std::string& assetName) {
    return BundleFor(assetBundleName, assetName).template LoadAsset<T>(assetName);
  }
  template <class T>
  std::vector<typename engine::AssetTraits<T>::Ptr> LoadAll(const std::string& assetBundleName) {
    return LoadedOrThrow(assetBundleName, "AssetBundleController::LoadAll, asset bundle {0} is not loaded!")
        .template LoadAll<T>();
  }
  void LoadLevel(const std::string& assetBundleName, const std::string& assetName);
  std::shared_ptr<AssetAsyncRequest> LoadAssetAsync(const std::string& assetBundleName, const std::string& assetName);

  void UnloadAssetBundle(const std::string& assetBundleName);
  void UnloadAssetBundles();

  void LoadAllStaticShaders();
  std::shared_ptr<const engine::ShaderAsset> FindShader(const std::string& shaderName) const;

  std::vector<std::shared_ptr<engine::AssetBundle>> GetNativeLoadedAssetBundles() const;

  static const std::vector<std::string>& ActiveVariants();
  static void SetActiveVariants(std::vector<std::string> variants);

  // Registration of finished downloads (called by the requests).
  void AddDownloadedAssetBundle(const std::string& assetBundleName, std::shared_ptr<engine::AssetBundle> assetBundle);
  void AddDownloadedAssetBundleManifest(std::shared_ptr<const engine::AssetBundleManifest> manifest);

  std::string RemapVariantName(const std::string& assetBundleName);

  // State, for progress displays and tests.
  const std::map<std::string, std::vector<std::string>>& DependenciesInfo() const { return dependenciesInfo; }
  const std::map<std::string, int>& DependenciesRef() const { return dependenciesRef; }
  const std::map<std::string, std::unique_ptr<AssetBundleEx>>& LoadedAssetBundles() const { return loadedAssetBundles; }
  // A loaded bundle that holds an asset of that name, or null.
  AssetBundleEx* FindBundleHolding(const std::string& assetName) const;
  // The loaded bundle of that name; when it is not loaded (the game names some
  // assets with no bundle or a placeholder one), a loaded bundle that holds the
  // asset. Throws when there is neither.
  AssetBundleEx& BundleFor(const std::string& assetBundleName, const std::string& assetName) const;
  const std::vector<std::shared_ptr<AssetRequest>>& AssetRequests() const { return assetRequests; }
  const std::vector<std::shared_ptr<AssetRequest>>& AsyncAssetRequests() const { return assetAsyncRequest; }
  const AssetBundleManifestEx* ManifestRoot() const { return manifestRoot.get(); }

 protected:
  void BeforeStart() override;
  void Update() override;

 private:
  bool IsLocal() const;
  AssetBundleEx& LoadedOrThrow(const std::string& assetBundleName, const char* message) const;
  void CollectDependencies(const std::string& assetBundleName);
  void UnloadAssetBundleInternal(const std::string& assetBundleName);
  void UnloadDependencies(const std::string& assetBundleName);
  engine::Routine LoadRoutine();

  std::map<std::string, std::vector<std::string>> dependenciesInfo;
  std::map<std::string, int> dependenciesRef;
  std::map<std::string, std::unique_ptr<AssetBundleEx>> loadedAssetBundles;
  std::map<std::string, std::shared_ptr<const engine::ShaderAsset>> staticShaders;
  std::vector<std::shared_ptr<AssetRequest>> assetRequests;
  std::vector<std::shared_ptr<AssetRequest>> assetAsyncRequest;
  std::function<void()> completedListener;
  std::unique_ptr<AssetBundleManifestEx> manifestRoot;
  int totalCount = 0;
  int finishedCount = 0;
};

}  // namespace TamberGameFramework
