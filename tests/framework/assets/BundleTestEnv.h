// A world with the asset manager and the asset bundle manager, the fixture
// content folder, a private data folder holding the fixture packed as
// bundles, and a switchable asset source.
#pragma once

#include <functional>
#include <memory>

#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/AssetManager.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/support/TestWorld.h"

namespace asset_test {

class SwitchableSource : public TamberGameFramework::IAssetSourceProvider {
 public:
  int GetAssetSourceType() override {
    ++asked;
    return static_cast<int>(source);
  }
  TamberGameFramework::eAssetSource source = TamberGameFramework::eAssetSource::FROM_LOCAL;
  int asked = 0;
};

class BundleTestEnv {
 public:
  explicit BundleTestEnv(const std::filesystem::path& content = FixtureAssets(), bool pack = true)
      : dataDir(TempDir("data")), data(dataDir), root(content) {
    if (pack) {
      const auto packed = PackFixture(dataDir);
      EXPECT_TRUE(packed.ok) << packed.error;
    }
    assets = TamberGameFramework::AssetManager::Get();
    bundles = TamberGameFramework::AssetBundleManager::Get();
    source = std::make_shared<SwitchableSource>();
    assets->SetAssetSourceProvider(source);
    TamberGameFramework::AssetBundleManager::SetActiveVariants({});
  }
  ~BundleTestEnv() { TamberGameFramework::AssetBundleManager::SetActiveVariants({}); }

  void UseBundles() { source->source = TamberGameFramework::eAssetSource::FROM_ASSETBUNDLES; }
  void UseLocal() { source->source = TamberGameFramework::eAssetSource::FROM_LOCAL; }

  // Go, then step until the completion callback ran; the number of frames it took, or -1.
  int RunQueue(int maxFrames = 200) {
    bool done = false;
    bundles->Go([&] { done = true; });
    for (int frame = 1; frame <= maxFrames; ++frame) {
      world.Step();
      if (done) return frame;
    }
    return -1;
  }

  bool LoadManifest() {
    bundles->AddAssetBundleManifestRequest("AssetBundles");
    return RunQueue() > 0 && bundles->ManifestRoot();
  }

  testing_support::TestWorld world;
  std::filesystem::path dataDir;
  DataPathScope data;
  ContentRootScope root;
  TamberGameFramework::AssetManager* assets = nullptr;
  TamberGameFramework::AssetBundleManager* bundles = nullptr;
  std::shared_ptr<SwitchableSource> source;
};

}  // namespace asset_test
