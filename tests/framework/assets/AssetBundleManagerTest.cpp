// The asset bundle manager over bundles packed from the fixture: the queue's
// order and pace, reference counts, dependencies, variants, unloading, the
// per-frame list, local-mode skipping and the failure messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "framework/assets/WidgetPackageRequest.h"
#include "tests/framework/assets/BundleTestEnv.h"

namespace {

using namespace TamberGameFramework;

// Lists the waiting requests in queue order, so a test can check both what was queued and in which
// sequence.
std::vector<std::string> QueuedNames(const AssetBundleManager& mgr) {
  std::vector<std::string> names;
  for (const auto& request : mgr.AssetRequests()) names.push_back(request->Name);
  return names;
}

// Returns an empty string when nothing is thrown, so a missing exception shows up as a message
// mismatch. Exceptions not derived from engine::Exception pass through and fail the test.
std::string ThrownMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const engine::Exception& error) {
    return error.what();
  }
  return "";
}

// Every test here starts in bundle mode with the manifest loaded; a failed ASSERT in SetUp keeps
// the test body from running. Cases that need another starting point build their own environment
// under AssetBundleManagerSetup.
class AssetBundleManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    env.UseBundles();
    ASSERT_TRUE(env.LoadManifest());
  }
  asset_test::BundleTestEnv env;
};

TEST_F(AssetBundleManagerTest, DependenciesAreQueuedAfterTheBundleAndCounted) {
  AssetBundleManager& mgr = *env.bundles;
  mgr.AddAssetBundleRequest("scenes/test.abx", false);
  // One call queues four requests: the bundle asked for comes first, then its dependencies in the
  // manifest's order.
  EXPECT_EQ(QueuedNames(mgr), (std::vector<std::string>{"scenes/test.abx", "objects.assetbundle",
                                                        "textures.assetbundle", "sharedbundles/shader"}));
  EXPECT_EQ(mgr.DependenciesInfo().at("scenes/test.abx"),
            (std::vector<std::string>{"objects.assetbundle", "textures.assetbundle", "sharedbundles/shader"}));
  // References are counted as soon as the request is queued, before anything is loaded: one for
  // each bundle that depends on the name.
  EXPECT_EQ(mgr.DependenciesRef(), (std::map<std::string, int>{
                                       {"objects.assetbundle", 1}, {"textures.assetbundle", 1}, {"sharedbundles/shader", 1}}));

  // One request at a time: never more than one finishes in a frame.
  bool completed = false;
  int completions = 0;
  mgr.Go([&] {
    completed = true;
    ++completions;
  });
  // The total includes the dependencies: one bundle asked for plus three pulled in.
  EXPECT_EQ(mgr.TotalCount(), 4);
  int last = mgr.FinishedCount();
  // The frame limit turns a stalled queue into a failed assertion instead of an endless loop.
  for (int frame = 0; frame < 50 && !completed; ++frame) {
    env.world.Step();
    EXPECT_LE(mgr.FinishedCount() - last, 1);
    last = mgr.FinishedCount();
  }
  ASSERT_TRUE(completed);
  // Extra frames after the end would reveal a completion callback that fires again.
  env.world.Step(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(mgr.FinishedCount(), 4);
  EXPECT_EQ(mgr.LoadedAssetBundles().size(), 4u);

  // The scene and the prefab it names come from the bundles.
  env.assets->LoadLevel("Scenes/BundleScene", "scenes/test.abx");
  // The scene's objects are looked up only after a frame has passed since LoadLevel.
  env.world.Step();
  EXPECT_TRUE(engine::SceneObject::Find("FromBundle"));
  EXPECT_EQ(engine::SceneObject::Find("CrateClone")->Tag(), "Crate");

  // Unloading releases it and its dependencies; the static shader bundle stays.
  mgr.UnloadAssetBundle("scenes/test.abx");
  std::vector<std::string> loaded;
  for (const auto& [name, bundle] : mgr.LoadedAssetBundles()) loaded.push_back(name);
  EXPECT_EQ(loaded, std::vector<std::string>{"sharedbundles/shader"});
  EXPECT_TRUE(mgr.DependenciesInfo().empty());
  // The static shader keeps its count of 1 although the bundle that depended on it is gone; the
  // other two fell from 1 to 0 and were dropped.
  EXPECT_EQ(mgr.DependenciesRef(), (std::map<std::string, int>{{"sharedbundles/shader", 1}}));
}

TEST_F(AssetBundleManagerTest, RepeatedRequestsCountReferencesExceptForStaticBundles) {
  AssetBundleManager& mgr = *env.bundles;
  mgr.AddAssetBundleRequest("uis/common.assetbundle", false);
  mgr.AddAssetBundleRequest("audios.assetbundle", false);
  mgr.AddAssetBundleRequest("audios.assetbundle", false);
  EXPECT_EQ(mgr.AssetRequests().size(), 2u) << "a queued name is not queued twice";
  // RunQueue gives a positive frame count when the queue finishes, so the tests treat anything
  // else as a failure.
  ASSERT_GT(env.RunQueue(), 0);

  testing_support::LogCapture log;
  // Both names are loaded by now, so neither is queued again. The static bundle only logs a
  // message, while the ordinary one gains a reference.
  mgr.AddAssetBundleRequest("uis/common.assetbundle", false);
  mgr.AddAssetBundleRequest("audios.assetbundle", false);
  EXPECT_TRUE(log.Contains(
      "#AssetBundleController::AddAssetBundleRequest, asset bundle uis/common.assetbundle is already downloaded!"));
  EXPECT_EQ(mgr.GetLoadedAssetBundle("uis/common.assetbundle")->ReferenceCount(), 1);
  // One reference from loading and one from the later request make 2; the duplicate made while the
  // name was still queued added none.
  EXPECT_EQ(mgr.GetLoadedAssetBundle("audios.assetbundle")->ReferenceCount(), 2);
  EXPECT_TRUE(mgr.AssetRequests().empty());

  // Taken while the bundle is loaded, to check after the unload that the asset doesn't depend on
  // its bundle staying.
  auto clip = env.assets->LoadAsset<engine::AudioClip>("Audios/Sfx/beep", "audios.assetbundle");
  ASSERT_TRUE(clip);
  // Each unload gives back one reference: 2 to 1 keeps the bundle, 1 to 0 removes it.
  mgr.UnloadAssetBundle("audios.assetbundle");
  EXPECT_TRUE(mgr.GetLoadedAssetBundle("audios.assetbundle"));
  mgr.UnloadAssetBundle("audios.assetbundle");
  EXPECT_FALSE(mgr.GetLoadedAssetBundle("audios.assetbundle"));
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-4f) << "assets taken earlier live on";
  // An explicit unload releases even a static bundle.
  mgr.UnloadAssetBundle("uis/common.assetbundle");
  EXPECT_FALSE(mgr.GetLoadedAssetBundle("uis/common.assetbundle"));
}

TEST_F(AssetBundleManagerTest, UnloadAssetBundlesKeepsStaticBundlesAndDependencies) {
  AssetBundleManager& mgr = *env.bundles;
  mgr.AddAssetBundleRequest("scenes/test.abx", false);
  mgr.AddAssetBundleRequest("audios.assetbundle", false);
  mgr.AddAssetBundleRequest("uis/common.assetbundle", false);
  ASSERT_GT(env.RunQueue(), 0);
  mgr.AddAssetBundleRequest("audios.assetbundle", false);  // count 2

  // Takes one reference from audios, 2 to 1, and one from the scene bundle, 1 to 0. Dependencies
  // are not released in their own right: objects and textures leave because the scene bundle that
  // needed them did.
  mgr.UnloadAssetBundles();
  std::vector<std::string> loaded;
  for (const auto& [name, bundle] : mgr.LoadedAssetBundles()) loaded.push_back(name);
  EXPECT_EQ(loaded, (std::vector<std::string>{"audios.assetbundle", "sharedbundles/shader", "uis/common.assetbundle"}))
      << "the scene bundle went and took its dependencies; audios lost one reference";
  EXPECT_EQ(mgr.GetLoadedAssetBundle("audios.assetbundle")->ReferenceCount(), 1);
}

TEST_F(AssetBundleManagerTest, VariantsFollowTheActiveList) {
  AssetBundleManager& mgr = *env.bundles;
  // The order of the list is the order of preference: with both variants active, "ui" becomes
  // "ui.hd".
  AssetBundleManager::SetActiveVariants({"hd", "sd"});
  EXPECT_EQ(mgr.RemapVariantName("ui"), "ui.hd");
  AssetBundleManager::SetActiveVariants({"sd"});
  // A name that already carries a variant is remapped too, so the suffix asked for gives way to
  // the active one.
  EXPECT_EQ(mgr.RemapVariantName("ui.hd"), "ui.sd");
  EXPECT_EQ(mgr.RemapVariantName("scenes/test.abx"), "scenes/test.abx") << "a dotted name without variants";

  // The list is static and outlives this manager, so emptying it also keeps the choice from
  // leaking into later tests. With nothing active, the request falls back to an existing variant
  // and logs a warning.
  AssetBundleManager::SetActiveVariants({});
  testing_support::LogCapture log;
  mgr.AddAssetBundleRequest("ui", false);
  // The variant is settled when the request is queued, so later lookups have to use "ui.sd" and
  // not "ui".
  EXPECT_EQ(QueuedNames(mgr), std::vector<std::string>{"ui.sd"});
  EXPECT_TRUE(
      log.Contains("Ambigious asset bundle variant chosen because there was no matching active variant: ui.sd"));
  ASSERT_GT(env.RunQueue(), 0);
  EXPECT_TRUE(mgr.GetLoadedAssetBundle("ui.sd"));
}

TEST_F(AssetBundleManagerTest, AsyncLoadsFinishingTogetherLeaveInOnePass) {
  AssetBundleManager& mgr = *env.bundles;
  mgr.AddAssetBundleRequest("textures.assetbundle", false);
  ASSERT_GT(env.RunQueue(), 0);
  // Both loads start in the same frame from a bundle that is already loaded, so they should become
  // ready together.
  auto tiny = mgr.LoadAssetAsync("textures.assetbundle", "tiny");
  auto level = mgr.LoadAssetAsync("textures.assetbundle", "level");
  EXPECT_FALSE(tiny->IsDone());
  int frames = 0;
  while (!tiny->IsDone() && frames < 10) {
    env.world.Step();
    ++frames;
    // Checked on every frame: if removing one finished request made the pass skip its neighbour,
    // the second would end a frame later and the two flags would differ.
    EXPECT_EQ(tiny->IsDone(), level->IsDone()) << "frame " << frames;
  }
  ASSERT_TRUE(tiny->IsDone());
  EXPECT_TRUE(mgr.AsyncAssetRequests().empty());
  // The request holds a general asset; AssetTraits turns it into the texture type.
  EXPECT_EQ(engine::AssetTraits<engine::Texture2D>::From(tiny->AssetObject)->Width(), 2);
  EXPECT_EQ(level->AssetObject->Name(), "level");
}

TEST_F(AssetBundleManagerTest, AsyncLoadFetchesItsBundleFirst) {
  AssetBundleManager& mgr = *env.bundles;
  // Nobody has requested this bundle and Go is never called: the async load itself has to bring
  // the bundle in before it can look for the asset.
  auto crate = mgr.LoadAssetAsync("objects.assetbundle", "Crate");
  auto missing = mgr.LoadAssetAsync("objects.assetbundle", "NoSuchAsset");
  // Waits for both requests, since the one that finds nothing has to end as well.
  for (int frame = 0; frame < 20 && !(crate->IsDone() && missing->IsDone()); ++frame) env.world.Step();
  ASSERT_TRUE(crate->IsDone());
  EXPECT_TRUE(crate->AssetObject);
  EXPECT_TRUE(mgr.GetLoadedAssetBundle("objects.assetbundle"));
  EXPECT_TRUE(missing->IsDone()) << "a missing asset ends the request instead of polling forever";
  EXPECT_FALSE(missing->AssetObject);
  EXPECT_TRUE(mgr.AsyncAssetRequests().empty());
}

TEST_F(AssetBundleManagerTest, FailureMessages) {
  AssetBundleManager& mgr = *env.bundles;
  // These loads need a bundle that is already there; unlike LoadAssetAsync they throw instead of
  // fetching it.
  EXPECT_EQ(ThrownMessage([&] { mgr.LoadAsset("nope.assetbundle", "a"); }),
            "AssetBundleController::LoadAsset, asset bundle nope.assetbundle is not loaded!");
  EXPECT_EQ(ThrownMessage([&] { mgr.LoadAll<engine::Texture2D>("nope.assetbundle"); }),
            "AssetBundleController::LoadAll, asset bundle nope.assetbundle is not loaded!");
  EXPECT_EQ(ThrownMessage([&] { mgr.LoadLevel("nope.assetbundle", "Scene"); }),
            "AssetBundleController::LoadLevel, asset bundle nope.assetbundle is not loaded!");
  EXPECT_EQ(ThrownMessage([&] { env.assets->LoadAsset("Objects/Crate", ""); }),
            "AssetBundleController::LoadAsset, asset bundle  is not loaded!");
  // SetUp has already loaded the manifest, so a second request for it is refused at the call,
  // before the queue runs.
  EXPECT_EQ(ThrownMessage([&] { mgr.AddAssetBundleManifestRequest("AssetBundles"); }),
            "#AssetBundleController::AddDownloadedAssetBundleManifest, duplicated!");

  // A bundle whose file is missing is registered without an engine bundle and refuses loads.
  testing_support::LogCapture log;
  mgr.AddAssetBundleRequest("missing.assetbundle", false);
  // The failed download still counts as finished, so one missing file can't block the requests
  // behind it.
  ASSERT_GT(env.RunQueue(), 0);
  EXPECT_TRUE(log.Contains("failed"));
  ASSERT_TRUE(mgr.GetLoadedAssetBundle("missing.assetbundle"));
  // The name is registered, so the manager's own "is not loaded" check passes and the refusal
  // comes from the wrapper, which has no engine bundle to load from.
  EXPECT_EQ(ThrownMessage([&] { mgr.LoadAsset("missing.assetbundle", "a"); }),
            "#AssetBundleEx::LoadAsset, asset bundle is invalid!");
  EXPECT_EQ(ThrownMessage([&] { mgr.LoadAll<engine::Texture2D>("missing.assetbundle"); }),
            "#AssetBundleEx::LoadAll<T>, asset bundle is invalid!");
  // Even a failed entry occupies its name, so adding the bundle again throws until that entry is
  // gone.
  EXPECT_EQ(ThrownMessage([&] { mgr.AddDownloadedAssetBundle("missing.assetbundle", nullptr); }),
            "#AssetBundleController::AddDownloadedAssetBundle, duplicated!");
}

TEST_F(AssetBundleManagerTest, StaticShaders) {
  AssetBundleManager& mgr = *env.bundles;
  mgr.AddAssetBundleRequest("sharedbundles/shader", false);
  ASSERT_GT(env.RunQueue(), 0);
  // Has to run after the shader bundle is loaded; FindShader then works by shader name alone, with
  // no bundle given.
  mgr.LoadAllStaticShaders();
  ASSERT_TRUE(mgr.FindShader("Flat"));
  EXPECT_TRUE(mgr.FindShader("Unlit"));
  EXPECT_FALSE(mgr.FindShader("Nope"));
  testing_support::LogCapture log;
  // A repeated call logs each shader it already knows and does not throw.
  mgr.LoadAllStaticShaders();
  EXPECT_TRUE(log.Contains("#AssetBundleController::LoadAllStaticShaders, shader Flat already exist!"));
}

TEST(AssetBundleManagerSetup, CompletionCanQueueAndStartTheNextBatch) {
  // As the splash scene does: the manifest first, then bundles and a package from its callback.
  asset_test::BundleTestEnv env;
  env.UseBundles();
  AssetBundleManager& mgr = *env.bundles;
  bool second = false;
  mgr.AddAssetBundleManifestRequest("AssetBundles");
  // The bundle requests must wait for this callback, because adding one without a manifest throws.
  mgr.Go([&] {
    mgr.AddAssetBundleRequest("configs/configfiles.assetbundle", false);
    mgr.AddAssetBundleRequest("uis/common.assetbundle", false);
    mgr.AddAssetRequest(WidgetPackageRequest::Create("UIs/Mini#xx"));
    // Starts a new batch from inside the completion of the previous one, so the manager must have
    // finished with the old callback before it runs it.
    mgr.Go([&] { second = true; });
  });
  for (int frame = 0; frame < 100 && !second; ++frame) env.world.Step();
  ASSERT_TRUE(second);
  // The counts start again with each batch: three requests here, without the manifest from the
  // first one.
  EXPECT_EQ(mgr.TotalCount(), 3);
  EXPECT_EQ(mgr.FinishedCount(), 3);
  EXPECT_TRUE(mgr.GetLoadedAssetBundle("uis/common.assetbundle"));
}

TEST(AssetBundleManagerSetup, WithoutAManifest) {
  asset_test::BundleTestEnv env;
  env.UseBundles();
  // The failure comes from resolving the variant name while the request is being added, so nothing
  // has to run to see it.
  EXPECT_EQ(ThrownMessage([&] { env.bundles->AddAssetBundleRequest("audios.assetbundle", false); }),
            "#AssetBundleController::RemapVariantName, manifest is invalid!");
  // The wrapper can be built around null; it is the queries that refuse.
  AssetBundleManifestEx empty(nullptr);
  EXPECT_EQ(ThrownMessage([&] { empty.GetAllDependencies("a"); }),
            "#AssetBundleManifestEx::GetAllDependencies, manifest is invalid!");
  // Both queries report the same text, so the message doesn't tell which of them was called.
  EXPECT_EQ(ThrownMessage([&] { empty.GetAllAssetBundlesWithVariant(); }),
            "#AssetBundleManifestEx::GetAllDependencies, manifest is invalid!");
}

TEST(AssetBundleManagerSetup, CorruptManifestIsReportedAndTheQueueFinishes) {
  // Covers a file with unusable content and an empty one, each in a new environment so that the
  // first failure leaves nothing behind for the second.
  for (const std::string& bytes : {std::string("not a zip"), std::string()}) {
    asset_test::BundleTestEnv env;
    env.UseBundles();
    // Overwrites the manifest bundle in this environment's data folder before it is requested.
    asset_test::WriteBytes(env.dataDir / "AssetBundles" / "AssetBundles", bytes);
    testing_support::LogCapture log;
    env.bundles->AddAssetBundleManifestRequest("AssetBundles");
    // A bad manifest is logged rather than thrown, and the queue still runs to its end.
    EXPECT_GT(env.RunQueue(), 0);
    EXPECT_FALSE(env.bundles->ManifestRoot());
    EXPECT_TRUE(log.Contains("#AssetBundleController::AddDownloadedAssetBundleManifest, manifest is invalid!"));
  }
}

TEST(AssetBundleManagerSetup, LocalModeSkipsSimulatedRequestsAFrameEach) {
  // UseBundles is not called, so the manager stays in local mode and needs no manifest to accept
  // bundle requests.
  asset_test::BundleTestEnv env;
  AssetBundleManager& mgr = *env.bundles;
  for (const char* name : {"audios.assetbundle", "objects.assetbundle", "uis/common.assetbundle"}) {
    mgr.AddAssetBundleRequest(name, false);
  }
  mgr.AddAssetRequest(WidgetPackageRequest::Create("UIs/Mini#xx"));
  // A null request is ignored: five calls, four entries in the queue.
  mgr.AddAssetRequest(nullptr);
  // A copy, because the queue empties as it runs and the requests are inspected afterwards.
  const auto requests = mgr.AssetRequests();
  ASSERT_EQ(requests.size(), 4u);
  const int frames = env.RunQueue();
  ASSERT_GT(frames, 0);
  EXPECT_GE(frames, 4) << "every request costs at least a frame";
  EXPECT_EQ(mgr.TotalCount(), 4);
  EXPECT_EQ(mgr.FinishedCount(), 4);
  // The three bundle requests count as finished without ever being started, which is why no bundle
  // is loaded at the end.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(requests[i]->IsStarted) << requests[i]->Name;
  // The package request does run in local mode, and its package can then be found by its path.
  EXPECT_TRUE(requests[3]->IsStarted);
  EXPECT_TRUE(mgr.LoadedAssetBundles().empty());
  EXPECT_TRUE(engine::UIPackageAsset::GetPackage("AssetBundles/UIs/Mini"));
}

TEST(AssetBundleManagerSetup, GateHoldsTheQueueUntilOpened) {
  asset_test::BundleTestEnv env;
  env.UseBundles();
  auto gate = std::make_shared<BoolRequest>();
  auto open = std::make_shared<BoolRequest>();
  // Ready from the start but queued behind the closed gate, so it shows whether a finished request
  // can overtake a waiting one.
  open->Set(true);
  env.bundles->AddAssetRequest(gate);
  env.bundles->AddAssetRequest(open);
  bool done = false;
  env.bundles->Go([&] { done = true; });
  env.world.Step(10);
  EXPECT_FALSE(done);
  // Still 0 after ten frames: the second request is not counted before the first one is done.
  EXPECT_EQ(env.bundles->FinishedCount(), 0);
  gate->Set(true);
  // Opening the gate releases both, one after the other, and only then does the completion
  // callback run.
  env.world.Step(5);
  EXPECT_TRUE(done);
  EXPECT_EQ(env.bundles->FinishedCount(), 2);
}

}  // namespace
