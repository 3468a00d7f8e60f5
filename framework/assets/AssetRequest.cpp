/*
 * Bundle and manifest requests open a download in Start, report its completion through IsDone, and
 * hand the result to the manager in VisitAsset. The single-asset request works in two stages
 * instead: it waits until its bundle appears among the manager's loaded ones, then polls an engine
 * load until that yields an asset or fails. Its Start may queue a bundle request of its own, so
 * the two kinds meet only through the manager's loaded bundles.
 */
#include "framework/assets/AssetRequest.h"

#include <fmt/format.h>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetBundleManager.h"

namespace TamberGameFramework {

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::Create(const std::string& url) {
  auto request = std::make_shared<AssetBundleRequest>();
  request->Name = url;
  return request;
}

void AssetBundleRequest::Start() {
  AssetRequest::Start();
  download = engine::AssetBundleDownload::Create(AssetBundleManager::UrlRoot() + Name, Name);
}

// Before Start there is no download, so the request simply reads as not done.
bool AssetBundleRequest::IsDone() { return download && download->IsDone(); }

// Call this only after IsDone has returned true, because download is used without a null check.
void AssetBundleRequest::VisitAsset(AssetBundleManager& mgr) {
  mgr.AddDownloadedAssetBundle(Name, download->GetAssetBundle());
}

std::shared_ptr<AssetBundleManifestRequest> AssetBundleManifestRequest::Create(const std::string& url) {
  auto request = std::make_shared<AssetBundleManifestRequest>();
  request->Name = url;
  return request;
}

void AssetBundleManifestRequest::Start() {
  AssetRequest::Start();
  download = engine::AssetBundleDownload::Create(AssetBundleManager::UrlRoot() + Name, Name);
}

bool AssetBundleManifestRequest::IsDone() { return download && download->IsDone(); }

void AssetBundleManifestRequest::VisitAsset(AssetBundleManager& mgr) {
  const auto& bundle = download->GetAssetBundle();
  // The manifest has to be taken out before the bundle is unloaded on the next line. If the bundle
  // did not load, the manager is still called, with a null manifest.
  auto manifest = bundle ? bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest") : nullptr;
  if (bundle) bundle->Unload();
  mgr.AddDownloadedAssetBundleManifest(std::move(manifest));
}

AssetAsyncRequest::AssetAsyncRequest(AssetBundleManager* mgr, std::string assetBundleName, std::string assetName)
    : assetBundleName(std::move(assetBundleName)), assetName(std::move(assetName)), manager(mgr) {}

void AssetAsyncRequest::Start() {
  IsStarted = true;
  AssetBundleManager* mgr = manager.Get();
  if (mgr && !mgr->GetLoadedAssetBundle(assetBundleName)) {
    // The bundle goes on the per-frame list rather than the ordered queue, so it does not wait for
    // Go.
    mgr->AddAsyncAssetRequest(AssetBundleRequest::Create(assetBundleName));
  }
}

void AssetAsyncRequest::Update() {
  if (IsDone()) return;
  if (!request) {
    AssetBundleManager* mgr = manager.Get();
    AssetBundleEx* bundle = mgr ? mgr->GetLoadedAssetBundle(assetBundleName) : nullptr;
    // The bundle is still on its way; the next Update looks again.
    if (!bundle) return;
    try {
      request = bundle->LoadAssetAsync(assetName);
    } catch (const engine::Exception& error) {
      // A bundle that failed to load can never give the asset: end instead of polling forever.
      engine::Debug::LogWarning(fmt::format("#AssetAsyncRequest::Update, asset: {0} in assetbundle: {1}: {2}",
                                            assetName, assetBundleName, error.what()));
      failed = true;
    }
  } else if (request->IsDone()) {
    // A finished load settles the request either way: a non-null AssetObject makes IsDone true,
    // and a null one sets failed, which does the same.
    AssetObject = request->Asset();
    if (!AssetObject) {
      engine::Debug::LogWarning(fmt::format("#AssetAsyncRequest::Update, asset: {0} in assetbundle: {1} is not found!",
                                            assetName, assetBundleName));
      failed = true;
    }
  }
}

}  // namespace TamberGameFramework
