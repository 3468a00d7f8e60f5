// Asset bundles as the bundle tool writes them: lookup inside a bundle,
// scenes and prefabs found through the world, asynchronous loads, polled
// downloads confined to the bundle folder, and corrupt input.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleDownload.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/support/TestWorld.h"
#include "tools/bundler/ZipWriter.h"

namespace {

using engine::AssetBundle;

// Packs the fixture content into bundles before each test, so a test may add or damage files in
// its folder. The data folder of the application is a separate temporary one, which the download
// tests fill themselves.
class AssetBundleTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = asset_test::TempDir();
    const auto packed = asset_test::PackFixture(dir);
    // A fatal failure in SetUp keeps the test body from running, so no test works on bundles that
    // were not written.
    ASSERT_TRUE(packed.ok) << packed.error;
  }
  std::filesystem::path Bundle(const std::string& name) const { return dir / "AssetBundles" / name; }

  testing_support::TestWorld world;
  std::filesystem::path dir;
  asset_test::DataPathScope data{asset_test::TempDir("data")};
};

TEST_F(AssetBundleTest, FindsAssetsByFileNamePathAndKind) {
  auto bundle = AssetBundle::LoadFromFile(Bundle("objects.assetbundle"), "objects.assetbundle");
  ASSERT_TRUE(bundle);
  // The listing keeps folders and extensions. Broken.json is in it too, so being listed does not
  // mean that an asset can be loaded.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"Objects/Broken.json", "Objects/Crate.json", "Texts/hello.txt"}));
  // The comparisons below are between pointers, so the short name, the path and the path in
  // another case must all lead to one shared object and not to equal copies. Its own name is the
  // path without the extension.
  auto byName = bundle->LoadAsset<engine::Prefab>("Crate");
  auto byPath = bundle->LoadAsset<engine::Prefab>("Objects/Crate");
  auto anyCase = bundle->LoadAsset<engine::Prefab>("objects/CRATE");
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName, byPath);
  EXPECT_EQ(byName, anyCase);
  EXPECT_EQ(byName->Name(), "Objects/Crate");
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("hello")->Text(), "Hello from the content folder.");
  EXPECT_FALSE(bundle->LoadAsset<engine::Texture2D>("Crate")) << "no picture of that name";
  EXPECT_FALSE(bundle->LoadAsset("nothing"));

  auto textures = AssetBundle::LoadFromFile(Bundle("textures.assetbundle"));
  ASSERT_TRUE(textures);
  testing_support::LogCapture log;
  const auto all = textures->LoadAllAssets<engine::Texture2D>();
  EXPECT_EQ(all.size(), 2u) << "tiny and level; the broken picture is reported and skipped";
  EXPECT_TRUE(log.Contains("broken.png"));
}

TEST_F(AssetBundleTest, UnloadKeepsTakenAssetsAlive) {
  auto bundle = AssetBundle::LoadFromFile(Bundle("audios.assetbundle"));
  ASSERT_TRUE(bundle);
  auto clip = bundle->LoadAsset<engine::AudioClip>("beep");
  ASSERT_TRUE(clip);
  // The list is static and covers all loaded bundles, so one left loaded by another test would
  // break this count.
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
  // Unloading takes the bundle off the list and makes later lookups return null. The clip already
  // handed out belongs to its holder, so its length can still be read.
  bundle->Unload();
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  EXPECT_FALSE(bundle->LoadAsset<engine::AudioClip>("beep"));
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-4f);
}

TEST_F(AssetBundleTest, WorldLoadsScenesAndPrefabsFromLoadedBundles) {
  engine::AssetSystem::Ensure(world.world());
  // Checked before any bundle is loaded, so that the successful load below can only come from the
  // scenes bundle.
  ASSERT_FALSE(world.world().HasScene("BundleScene")) << "the content folder has no such scene";
  auto scenes = AssetBundle::LoadFromFile(Bundle("scenes/test.abx"));
  // Has to be loaded before the scene: CrateClone is built from a prefab that the scenes bundle
  // does not hold.
  auto objects = AssetBundle::LoadFromFile(Bundle("objects.assetbundle"));
  ASSERT_TRUE(scenes && objects);
  EXPECT_EQ(scenes->GetAllScenePaths(), std::vector<std::string>{"Scenes/BundleScene.json"});
  ASSERT_TRUE(world.world().LoadSceneNow("BundleScene"));
  EXPECT_TRUE(engine::SceneObject::Find("FromBundle"));
  engine::SceneObject* clone = engine::SceneObject::Find("CrateClone");
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->Tag(), "Crate") << "the nested prefab came from the objects bundle";
  EXPECT_TRUE(engine::SceneObject::Find("CrateClone/Lid"));
  // The default scenes stay reachable.
  EXPECT_TRUE(world.world().HasScene("EngineTestScene"));
}

TEST_F(AssetBundleTest, AsyncLoadFinishesOnALaterFrame) {
  engine::AssetSystem::Ensure(world.world());
  auto bundle = AssetBundle::LoadFromFile(Bundle("textures.assetbundle"));
  auto first = bundle->LoadAssetAsync("tiny", engine::AssetType::Texture);
  // Done means finished, not found. This request also completes after one step, and its asset is
  // null.
  auto second = bundle->LoadAssetAsync("nothing");
  EXPECT_FALSE(first->IsDone());
  world.Step();
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(first->Asset()->Name(), "tiny");
  EXPECT_FALSE(second->Asset());
}

TEST_F(AssetBundleTest, DownloadReadsInsideTheBundleFolderOverFrames) {
  engine::AssetSystem::Ensure(world.world());
  // Packed a second time, because downloads read only from the AssetBundles folder under the data
  // folder and the fixture's copies lie elsewhere.
  const auto packed = asset_test::PackFixture(engine::Application::PersistentDataPath());
  ASSERT_TRUE(packed.ok);
  // An absolute path brings its own leading slash, so the address has four slashes after "file:",
  // and the download has to accept that.
  const std::string root = "file:///" + engine::Application::PersistentDataPath().string() + "/AssetBundles/";
  auto download = engine::AssetBundleDownload::Create(root + "audios.assetbundle");
  EXPECT_FALSE(download->IsDone()) << "never finished inside the call";
  world.Step();
  ASSERT_TRUE(download->IsDone());
  EXPECT_TRUE(download->Error().empty()) << download->Error();
  ASSERT_TRUE(download->GetAssetBundle());
  EXPECT_TRUE(download->GetAssetBundle()->LoadAsset<engine::AudioClip>("beep"));

  // The bundle that bears the folder's name holds the manifest.
  auto manifestBundle = engine::AssetBundleDownload::Create(root + "AssetBundles");
  world.Step();
  ASSERT_TRUE(manifestBundle->GetAssetBundle());
  auto manifest = manifestBundle->GetAssetBundle()->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(manifest);
  // Vectors compare in order, so the sequence counts here and in the next check, where "ui.sd"
  // comes before "ui.hd" and a sorted list would fail.
  EXPECT_EQ(manifest->GetAllDependencies("scenes/test.abx"),
            (std::vector<std::string>{"objects.assetbundle", "textures.assetbundle", "sharedbundles/shader"}));
  EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(), (std::vector<std::string>{"ui.sd", "ui.hd"}));
}

// A data folder whose names hold ".." reads its bundles; a failed download's
// warning shows the home folder as "~".
TEST_F(AssetBundleTest, DownloadChecksPathPartsAndKeepsTheHomeFolderOutOfTheLog) {
  engine::AssetSystem::Ensure(world.world());
  // The dots are inside a folder name and are no step up. A plain search for ".." in the address
  // would refuse this folder; comparing whole path parts does not.
  const auto data = dir / "a..b";
  asset_test::DataPathScope scope(data);
  ASSERT_TRUE(asset_test::PackFixture(data).ok);
  const std::string root = "file:///" + data.string() + "/AssetBundles/";
  auto download = engine::AssetBundleDownload::Create(root + "audios.assetbundle");
  world.Step();
  ASSERT_TRUE(download->IsDone());
  EXPECT_TRUE(download->Error().empty()) << download->Error();

  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", dir.c_str(), 1);
  // Starts after the good download, so the records come from the missing bundle alone.
  testing_support::LogCapture log;
  auto missing = engine::AssetBundleDownload::Create(root + "missing.assetbundle");
  world.Step();
  ASSERT_TRUE(missing->IsDone());
  // Without at least one record the loop below would pass without checking anything.
  ASSERT_GE(log.Records().size(), 1u);
  for (const auto& record : log.Records()) EXPECT_EQ(record.message.find(dir.string()), std::string::npos);
  // With HOME set to dir, the path dir/a..b has to appear in this short form.
  EXPECT_TRUE(log.Contains("~/a..b"));
  ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(AssetBundleTest, DownloadRefusesAddressesOutsideTheBundleFolder) {
  engine::AssetSystem::Ensure(world.world());
  const auto data = engine::Application::PersistentDataPath();
  // A readable bundle is placed outside, so a refusal below cannot be put down to bad content.
  asset_test::WriteBytes(data / "outside.zip", asset_test::ReadBytes(Bundle("audios.assetbundle")));
  std::filesystem::create_directories(data / "AssetBundles");
  // The link's name is inside the bundle folder and its target is not, so the text of the address
  // alone does not give it away.
  std::filesystem::create_symlink(data / "outside.zip", data / "AssetBundles" / "link.zip");
  const std::string inside = "file:///" + data.string() + "/AssetBundles/";
  // In "sub/../../outside.zip" the first ".." only returns to AssetBundles and the second leaves
  // it. The last address stays inside and fails because the file does not exist.
  for (const std::string& url :
       std::vector<std::string>{"http://example.com/AssetBundles/a", "file:///etc/passwd", inside + "../outside.zip",
                                inside + "sub/../../outside.zip", inside + "link.zip",
                                "file:///" + data.string() + "/outside.zip", inside + "missing.assetbundle"}) {
    // A new capture for each address, so that a warning from an earlier one cannot satisfy the
    // check.
    testing_support::LogCapture log;
    auto download = engine::AssetBundleDownload::Create(url);
    world.Step();
    // A refusal is also reported through the finished download, so a caller that polls IsDone()
    // does not wait forever.
    ASSERT_TRUE(download->IsDone()) << url;
    EXPECT_FALSE(download->GetAssetBundle()) << url;
    EXPECT_FALSE(download->Error().empty()) << url;
    EXPECT_TRUE(log.Contains("failed")) << url;
  }
}

TEST_F(AssetBundleTest, CorruptArchivesAreRefused) {
  const std::string good = asset_test::ReadBytes(Bundle("audios.assetbundle"));
  struct Case {
    const char* label;
    std::string bytes;
  };
  // A zip is read from its end. Cutting it in half loses the directory, and dropping the last 22
  // bytes removes the end record that says where the directory starts, if the archive has no
  // comment.
  for (const Case& c : {Case{"empty", ""}, Case{"text", "this is not a zip archive at all"},
                        Case{"truncated", good.substr(0, good.size() / 2)},
                        Case{"no central directory", good.substr(0, good.size() - 22)}}) {
    testing_support::LogCapture log;
    asset_test::WriteBytes(dir / "bad.assetbundle", c.bytes);
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir / "bad.assetbundle")) << c.label;
    EXPECT_GE(log.Count(engine::LogType::Warning), 1) << c.label;
  }
  // A damaged entry inside a readable archive: the archive opens, the entry fails alone.
  std::string damaged = good;
  // The first match is the name stored in front of the entry's data; the directory's copy comes
  // later in the file.
  const auto at = damaged.find("Audios/Sfx/beep.wav");
  ASSERT_NE(at, std::string::npos);
  // The name is 19 bytes long, so the flipping starts 21 bytes behind it and changes at most 160
  // bytes. The size check stops it at the end of a short archive.
  for (std::size_t i = at + 40; i < at + 200 && i < damaged.size(); ++i) damaged[i] = static_cast<char>(~damaged[i]);
  asset_test::WriteBytes(dir / "damaged.assetbundle", damaged);
  testing_support::LogCapture log;
  auto bundle = AssetBundle::LoadFromFile(dir / "damaged.assetbundle");
  // A refusal of the whole archive is accepted as well; a warning is required either way.
  if (bundle) {
    EXPECT_FALSE(bundle->LoadAsset<engine::AudioClip>("beep"));
  }
  EXPECT_GE(log.Count(engine::LogType::Warning), 1);
  EXPECT_FALSE(AssetBundle::LoadFromFile(dir / "no-such-file"));
}

// Entry names that are not plain relative paths are skipped, and so are paths
// nested deeper than any content folder.
TEST_F(AssetBundleTest, UnsafeEntryNamesAndDeepTreesAreSkipped) {
  const std::vector<std::uint8_t> text{'h', 'i'};
  huebox::bundler::ZipWriter odd;
  // The length is given because a plain literal would end at the NUL and store "a/".
  odd.Add(std::string("a/\0", 3), text);
  odd.Add("a/../up.txt", text);
  odd.Add("Texts/kept.txt", text);
  testing_support::LogCapture log;
  auto bundle = AssetBundle::LoadFromMemory(odd.Finish(), "odd");
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->LoadAsset<engine::TextAsset>("kept"));
  EXPECT_FALSE(bundle->LoadAsset<engine::TextAsset>("up"));
  // "odd" is the label passed to LoadFromMemory, so the warning tells which bundle held the
  // skipped names.
  EXPECT_TRUE(log.Contains("odd"));
  bundle->Unload();

  huebox::bundler::ZipWriter deep;
  std::string path;
  // Makes 80 nested folders. The shallow entry must survive beside them, so too deep a path costs
  // only its own entry and not the bundle.
  for (int i = 0; i < 80; ++i) path += "d/";
  deep.Add(path + "x.txt", text);
  deep.Add("Texts/shallow.txt", text);
  auto deepBundle = AssetBundle::LoadFromMemory(deep.Finish(), "deep");
  ASSERT_TRUE(deepBundle);
  EXPECT_EQ(deepBundle->GetAllAssetNames(), std::vector<std::string>{"Texts/shallow.txt"});
}

TEST_F(AssetBundleTest, ManifestThatIsNotAManifestIsRefused) {
  struct Case {
    const char* label;
    std::string json;
  };
  // Each case is a sound zip around a bad manifest. The bundle therefore loads, and the refusal
  // comes only when the manifest is asked for: broken JSON, a number for the list, an entry
  // without a name, a name used twice, and a dependency that is not a string.
  for (const Case& c : {Case{"not JSON", "{ \"bundles\": ["}, Case{"no list", "{ \"bundles\": 3 }"},
                        Case{"nameless", "{ \"bundles\": [ { \"dependencies\": [] } ] }"},
                        Case{"twice", "{ \"bundles\": [ { \"name\": \"a\" }, { \"name\": \"a\" } ] }"},
                        Case{"bad dependency", "{ \"bundles\": [ { \"name\": \"a\", \"dependencies\": [1] } ] }"}}) {
    huebox::bundler::ZipWriter zip;
    zip.Add("AssetBundleManifest.json", std::vector<std::uint8_t>(c.json.begin(), c.json.end()));
    const auto bytes = zip.Finish();
    auto bundle = AssetBundle::LoadFromMemory(bytes, "AssetBundles");
    ASSERT_TRUE(bundle) << c.label;
    testing_support::LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest")) << c.label;
    EXPECT_TRUE(log.Contains("AssetBundleManifest.json")) << c.label;
    // Every round uses the same bundle name, so this one is unloaded before the next is loaded.
    bundle->Unload();
  }
}

}  // namespace

TEST(ZipArchiveNames, OnlySafeRelativeNamesAreEntries) {
  struct Case {
    std::string name;
    bool safe;
  };
  // The rule works on whole path parts: "..hidden" is an ordinary name, while "..", "." and an
  // empty part are refused. Backslashes, a drive prefix, a leading slash and control characters
  // are refused too.
  const std::vector<Case> cases = {
      {"Scenes/GameScene.json", true}, {"a.txt", true}, {"a/b/c.png", true}, {"..hidden/ok.txt", true},
      {"", false}, {"/etc/passwd", false}, {"../up.txt", false}, {"a/../b.txt", false}, {"a//b.txt", false},
      {"./a.txt", false}, {"a\\b.txt", false}, {"c:/x.txt", false}, {std::string("a/\x01.txt"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ZipArchive::IsSafeEntryName(c.name), c.safe) << c.name;

  huebox::bundler::ZipWriter zip;
  zip.Add("good/kept.txt", {'o', 'k'});
  zip.Add("../escape.txt", {'x'});
  zip.Add(std::string("dir/\0tail", 9), {'n'});  // a NUL inside the stored name
  // A folder entry is neither listed nor warned about. The two warnings expected below belong to
  // the name that steps up and to the one with the NUL.
  zip.Add("folder/", {});
  const auto bytes = zip.Finish();
  testing_support::LogCapture log;
  auto opened = engine::ZipArchive::Open(bytes, "names");
  ASSERT_TRUE(opened) << opened.error();
  const auto& archive = *opened;
  EXPECT_EQ(archive->Entries(), std::vector<std::string>{"good/kept.txt"});
  EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
  // The kept file was added first and is the only one listed, so it has index 0.
  const auto data = archive->Read(0);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "ok");
}
