// The requests the asset bundle manager works through: its load queue takes
// them one at a time, its per-frame list polls them every frame. A request
// starts once, reports done, and is then visited once with the manager so it
// can hand over what it loaded.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleDownload.h"
#include "engine/core/WeakRef.h"
#include "framework/core/Base.h"

namespace TamberGameFramework {

class AssetBundleManager;

class AssetRequest : public Base {
 public:
  std::string Name;
  bool IsStarted = false;

  // False for requests that must run also when assets come from local resources.
  virtual bool CanDoSimulation() const { return true; }
  virtual void Start() { IsStarted = true; }
  virtual void Update() {}
  virtual bool IsDone() { return false; }
  virtual void VisitAsset(AssetBundleManager& /*mgr*/) {}
};

// Reads the bundle Name from the bundle folder and registers it as loaded.
class AssetBundleRequest : public AssetRequest {
 public:
  static std::shared_ptr<AssetBundleRequest> Create(const std::string& url);
  void Start() override;
  bool IsDone() override;
  void VisitAsset(AssetBundleManager& mgr) override;
  const std::shared_ptr<engine::AssetBundleDownload>& Download() const { return download; }

 private:
  std::shared_ptr<engine::AssetBundleDownload> download;
};

// Reads the manifest bundle and keeps its "AssetBundleManifest" asset.
class AssetBundleManifestRequest : public AssetRequest {
 public:
  static std::shared_ptr<AssetBundleManifestRequest> Create(const std::string& url);
  void Start() override;
  bool IsDone() override;
  void VisitAsset(AssetBundleManager& mgr) override;

 private:
  std::shared_ptr<engine::AssetBundleDownload> download;
};

// One asset loaded asynchronously from a bundle; its bundle is fetched first
// when it is not loaded. The caller polls IsDone and reads AssetObject.
class AssetAsyncRequest : public AssetRequest {
 public:
  AssetAsyncRequest(AssetBundleManager* mgr, std::string assetBundleName, std::string assetName);
  void Start() override;
  void Update() override;
  // Also true when the load ended without an asset (AssetObject stays null).
  bool IsDone() override { return AssetObject != nullptr || failed; }

  std::string assetBundleName;
  std::string assetName;
  std::shared_ptr<engine::AssetBundleLoadRequest> request;
  engine::AssetPtr AssetObject;

 private:
  engine::WeakRef<AssetBundleManager> manager;
  bool failed = false;
};

// A gate in the queue that the caller opens with Set(true).
class BoolRequest : public AssetRequest {
 public:
  void Set(bool val) { value = val; }
  bool IsDone() override { return value; }

 private:
  bool value = false;
};

}  // namespace TamberGameFramework
