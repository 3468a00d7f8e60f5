// The asset manager in local mode, its source provider, scene loading and
// the UI package request.
#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/core/SceneObject.h"
#include "framework/assets/WidgetPackageRequest.h"
#include "tests/framework/assets/BundleTestEnv.h"

namespace {

using namespace TamberGameFramework;

// Exercises asset loading by name against a source that can be switched while a test runs. The
// first test looks at the default provider; the others build their own environment, which installs
// a provider that starts in local mode and that UseBundles turns to bundles for later loads.
// Results are judged by the returned assets, by captured log text and by the state after stepped
// frames, so a LogCapture must exist before the call whose message it looks for. Bundle content
// needs an order: manifest first, then a bundle request, then the queue run to its end.
TEST(AssetManager, DefaultSourceIsLocal) {
  testing_support::TestWorld world;
  AssetManager* assets = AssetManager::Get();
  ASSERT_TRUE(assets->GetSourceProvider());
  EXPECT_EQ(assets->GetSourceProvider()->GetAssetSourceType(), static_cast<int>(eAssetSource::FROM_LOCAL));
  EXPECT_EQ(AssetManager::CurrentSource(), eAssetSource::FROM_LOCAL);
}

TEST(AssetManager, LocalNamesMapUnderTheResourceFolder) {
  // Passing false skips packing, since local loads read only the fixture content folder.
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  testing_support::LogCapture log;
  // The bundle name is ignored locally; a placeholder works as well as none.
  auto prefab = env.assets->LoadAsset<engine::Prefab>("Objects/Crate", "");
  ASSERT_TRUE(prefab);
  // Equal pointers mean the second load handed out the same object, even with another bundle name.
  EXPECT_EQ(prefab, env.assets->LoadAsset<engine::Prefab>("Objects/Crate", "xx.assetbundle"));
  EXPECT_FALSE(log.Contains("#AssetManager::LoadAsset,")) << "the typed load does not log the request";

  // Cut at the first dot: level.1.png is "Textures/level".
  auto level = env.assets->LoadAsset<engine::Texture2D>("Textures/level.1.png", "");
  ASSERT_TRUE(level);
  // "Textures/level.1.png" is cut to "Textures/level", and the texture's own name is the last part
  // of that path, without the folder.
  EXPECT_EQ(level->Name(), "level");

  auto any = env.assets->LoadAsset("Texts/hello", "xx.assetbundle");
  ASSERT_TRUE(any);
  EXPECT_EQ(any->Type(), engine::AssetType::Text);
  EXPECT_TRUE(log.Contains("#AssetManager::LoadAsset, asset name: Texts/hello, asset bundle name: xx.assetbundle"));
}

TEST(AssetManager, MissingLocalAssetWarnsWithTheNamesAsPassed) {
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  struct Case {
    std::string name, bundle, message;
  };
  // The warning repeats the caller's name uncut, as "Objects/Nothing.prefab" shows. A leading
  // slash has no dot to be cut at, so that name gets as far as the content folder check and gives
  // a different message.
  for (const Case& c : {Case{"Objects/Nothing.prefab", "xx.assetbundle",
                             "#AssetManager::AlertAssetLoadingFailed, asset: Objects/Nothing.prefab in assetbundle: "
                             "xx.assetbundle is not found!"},
                        Case{"", "", "#AssetManager::AlertAssetLoadingFailed, asset:  in assetbundle:  is not found!"},
                        // ".." never reaches the store: the name is cut at its first dot.
                        Case{"../Objects/Crate", "", "asset: ../Objects/Crate in assetbundle:  is not found!"},
                        Case{"/etc/passwd", "", "leaves the content folder"}}) {
    // A fresh capture for each case keeps a message of an earlier case from satisfying the check.
    testing_support::LogCapture log;
    EXPECT_FALSE(env.assets->LoadAsset<engine::Prefab>(c.name, c.bundle)) << c.name;
    EXPECT_TRUE(log.Contains(c.message)) << c.name;
  }
}

TEST(AssetManager, LoadAssetFromLocalTakesTheNameAsPassed) {
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  // No bundles were packed here, so a load that succeeds after this switch can only have come from
  // the local content.
  env.UseBundles();  // in either source
  EXPECT_TRUE(env.assets->LoadAssetFromLocal<engine::Texture2D>("Textures/level"));
  EXPECT_FALSE(env.assets->LoadAssetFromLocal<engine::Texture2D>("Textures/level.1")) << "nothing is cut off";
  EXPECT_TRUE(env.assets->LoadAssetFromLocal("AssetBundles/Texts/hello"));
}

TEST(AssetManager, ProviderIsAskedOnEveryLoad) {
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  ASSERT_TRUE(env.assets->LoadAsset<engine::Texture2D>("Textures/tiny", "textures.assetbundle"));
  // Only growth of this counter is checked, so the number of questions per load may change freely.
  const int asked = env.source->asked;
  EXPECT_GT(asked, 0);
  env.UseBundles();
  // The same name loaded a moment ago from local content. The throw shows that neither the earlier
  // source nor the earlier result is reused after the switch.
  EXPECT_THROW(env.assets->LoadAsset<engine::Texture2D>("Textures/tiny", "textures.assetbundle"), engine::Exception)
      << "the bundle is not loaded";
  EXPECT_GT(env.source->asked, asked);
}

TEST(AssetManager, LoadLevelLocallyLoadsTheBuiltInScene) {
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  env.assets->LoadLevel("BundleScene", "scenes/test.abx");
  // The scene is looked at only after one step of the world, not straight after LoadLevel.
  env.world.Step();
  EXPECT_EQ(env.world.world().ActiveScene().name, "BundleScene");
  EXPECT_TRUE(engine::SceneObject::Find("FromBundle"));
}

TEST(AssetManager, VisitAssetBundlesOnlyFromBundles) {
  // Calls and list size are counted apart, so a visitor that was never called differs from one
  // that was given an empty list.
  struct Visitor : IAssetVisitor {
    void AddAssetBundleList(const std::vector<std::shared_ptr<engine::AssetBundle>>& list) override {
      ++calls;
      count = list.size();
    }
    int calls = 0;
    std::size_t count = 0;
  } visitor;
  // The defaults pack the fixture, which this test needs for its manifest and bundle.
  asset_test::BundleTestEnv env;
  env.assets->VisitAssetBundles(visitor);
  EXPECT_EQ(visitor.calls, 0);
  env.UseBundles();
  ASSERT_TRUE(env.LoadManifest());
  env.bundles->AddAssetBundleRequest("audios.assetbundle", false);
  ASSERT_GT(env.RunQueue(), 0);
  env.assets->VisitAssetBundles(visitor);
  EXPECT_EQ(visitor.calls, 1);
  // The manifest was loaded through the same queue, yet the list holds just the one requested
  // bundle.
  EXPECT_EQ(visitor.count, 1u);
}

TEST(WidgetPackageRequest, AddsThePackageFromLocalResources) {
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  // Both spellings must lead to the same package path: "#" and what follows it is dropped from the
  // name.
  for (const char* name : {"UIs/Mini#xx", "UIs/Mini"}) {
    // Added packages are static state. Without clearing them, the second name could pass on the
    // package added by the first.
    engine::UIPackageAsset::RemoveAllPackages();
    auto request = WidgetPackageRequest::Create(name);
    EXPECT_FALSE(request->CanDoSimulation());
    request->Start();
    EXPECT_TRUE(request->IsStarted);
    // The request is done right after Start, with no frame stepped in between.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(engine::UIPackageAsset::AddedPackagePaths(), std::vector<std::string>{"AssetBundles/UIs/Mini"}) << name;
  }
  EXPECT_EQ(engine::UIPackageAsset::GetPackage("AssetBundles/UIs/Mini")->Pictures().size(), 1u);
}

TEST(WidgetPackageRequest, FromBundlesLogsAndAddsNothing) {
  asset_test::BundleTestEnv env(asset_test::FixtureAssets(), false);
  env.UseBundles();
  testing_support::LogCapture log;
  auto request = WidgetPackageRequest::Create("UIs/Mini#xx");
  request->Start();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(engine::UIPackageAsset::AddedPackagePaths().empty());
  EXPECT_TRUE(log.Contains("#从包里读取Widget包数据"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

}  // namespace
