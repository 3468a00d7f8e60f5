// The game's content packed by the bundle tool with the game's layout: the
// same asset names load from the bundles in bundle mode and from local
// resources in local mode, and give the same data.
#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/audio/AudioClip.h"
#include "framework/assets/config/ConfigFile.h"
#include "tests/framework/assets/BundleTestEnv.h"

namespace {

using namespace TamberGameFramework;
namespace fs = std::filesystem;

// Packs the game's content with the game's layout and checks that the same asset names give equal
// data from bundles and from local files. The comparing tests pack into the AssetBundles folder
// under the environment's data folder, load locally, switch the source, load the manifest and the
// needed bundles, and load again. They turn off the environment's own packing because they call
// the packer themselves. The last two tests run the packer alone, once for repeatable output and
// once for layouts it has to refuse.
std::filesystem::path GameAssets() {
  const char* env = std::getenv("HUEBOX_ASSETS");
  // An unset variable and an empty one both fall back to the folder compiled in. The null test has
  // to come first, as *env would otherwise read through a null pointer.
  return env && *env ? fs::path(env) : fs::path(HUEBOX_SOURCE_ASSETS_DIR);
}

// The game's content plus a prefab, a picture and a text from the fixture,
// where the game keeps such files.
fs::path MergedContent() {
  const fs::path dir = asset_test::TempDir("content");
  // fs::remove deletes a folder only when it is empty, and the recursive copy then creates it
  // anew.
  fs::remove(dir);
  fs::copy(GameAssets(), dir, fs::copy_options::recursive);
  const fs::path fixture = asset_test::FixtureAssets();
  // create_directories accepts a folder that already exists, so these lines work whether or not
  // the game's content has them.
  fs::create_directories(dir / "Objects");
  fs::create_directories(dir / "Textures");
  fs::create_directories(dir / "StageConfigs");
  // copy_file without options fails when the target exists, so the fixture's file names must not
  // clash with the game's.
  fs::copy_file(fixture / "Objects/Crate.json", dir / "Objects/Crate.json");
  fs::copy_file(fixture / "Textures/tiny.png", dir / "Textures/tiny.png");
  // The text moves from Texts to StageConfigs, so it is loaded as "StageConfigs/hello" from the
  // configuration bundle.
  fs::copy_file(fixture / "Texts/hello.txt", dir / "StageConfigs/hello.txt");
  return dir;
}

// One asset of each kind, so the local set can be held while the bundled set is loaded and
// compared with it.
struct Loaded {
  engine::PrefabPtr prefab;
  std::shared_ptr<const engine::Texture2D> texture;
  engine::AudioClipPtr sound;
  std::shared_ptr<const engine::TextAsset> text;
};

// Serves both modes: the bundle names matter only in bundle mode, where each of the four must have
// been loaded beforehand.
Loaded LoadAll(AssetManager& assets) {
  return {assets.LoadAsset<engine::Prefab>("Objects/Crate", "objects.assetbundle"),
          assets.LoadAsset<engine::Texture2D>("Textures/tiny", "textures.assetbundle"),
          assets.LoadAsset<engine::AudioClip>("Audios/Sfx/bomb", "audios.assetbundle"),
          assets.LoadAsset<engine::TextAsset>("StageConfigs/hello", "configs/configfiles.assetbundle")};
}

TEST(PackedContent, SameNamesFromBundlesAndFromLocalResources) {
  const fs::path content = MergedContent();
  asset_test::BundleTestEnv env(content, false);
  const auto packed = huebox::bundler::PackBundles({content, HUEBOX_BUNDLE_LAYOUT, env.dataDir / "AssetBundles"});
  ASSERT_TRUE(packed.ok) << packed.error;
  // Names with a slash become subfolders, and the manifest is a file called "AssetBundles" inside
  // the folder of the same name.
  for (const char* name : {"audios.assetbundle", "scenes/loading.abx", "scenes/splash.abx", "scenes/game.abx",
                           "uis/common.assetbundle", "configs/configfiles.assetbundle", "AssetBundles"}) {
    EXPECT_TRUE(fs::is_regular_file(env.dataDir / "AssetBundles" / name)) << name;
  }

  env.UseLocal();
  const Loaded local = LoadAll(*env.assets);
  ASSERT_TRUE(local.prefab && local.texture && local.sound && local.text);

  env.UseBundles();
  ASSERT_TRUE(env.LoadManifest());
  for (const char* name :
       {"objects.assetbundle", "textures.assetbundle", "audios.assetbundle", "configs/configfiles.assetbundle"}) {
    env.bundles->AddAssetBundleRequest(name, false);
  }
  // One run of the queue handles all four requests. RunQueue gives -1 when the callback has not
  // run within its frame limit, so a positive number means completion.
  ASSERT_GT(env.RunQueue(), 0);
  const Loaded bundled = LoadAll(*env.assets);
  ASSERT_TRUE(bundled.prefab && bundled.texture && bundled.sound && bundled.text);

  // Were these the same object, the equality checks below would compare the local assets with
  // themselves.
  EXPECT_NE(local.sound, bundled.sound) << "two stores, two objects";
  EXPECT_EQ(bundled.prefab->Data(), local.prefab->Data());
  EXPECT_EQ(bundled.prefab->Name(), "Objects/Crate");
  EXPECT_EQ(bundled.texture->Pixels().pixels, local.texture->Pixels().pixels);
  EXPECT_EQ(bundled.sound->EncodedBytes(), local.sound->EncodedBytes());
  EXPECT_GT(bundled.sound->Length(), 0.3f);
  EXPECT_EQ(bundled.text->Text(), local.text->Text());

  // The music too, under its name in the audio bundle.
  EXPECT_GE(env.assets->LoadAsset<engine::AudioClip>("Audios/Music/title_bg", "audios.assetbundle")->Length(), 30.0f);
}

// A table of the game's content: its ids and the name column.
class NamedTable : public ConfigFile {
 public:
  struct Item : ConfigItem {
    std::string name;
  };
  std::shared_ptr<ConfigItem> CreateConfigItem() override { return std::make_shared<Item>(); }
  // The base makes the item through CreateConfigItem and fills in its id. The unchecked cast is
  // valid only while that override returns an Item.
  std::shared_ptr<ConfigItem> ParseConfigItem(const VoskCsvRow& row) override {
    auto item = std::static_pointer_cast<Item>(ConfigFile::ParseConfigItem(row));
    // A missing column or a row that is too short gives an empty name instead of an exception.
    item->name = row["name"].value_or("");
    return item;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : GetAllConfigItems<Item>()) names.push_back(item->name);
    return names;
  }
};

TEST(PackedContent, ConfigurationTablesLoadFromTheBundleAndFromLocalResources) {
  const fs::path content = GameAssets();
  asset_test::BundleTestEnv env(content, false);
  const auto packed = huebox::bundler::PackBundles({content, HUEBOX_BUNDLE_LAYOUT, env.dataDir / "AssetBundles"});
  ASSERT_TRUE(packed.ok) << packed.error;
  env.UseLocal();
  NamedTable local;
  local.ParseFromFile("Configs/ShowcaseItems");
  env.UseBundles();
  ASSERT_TRUE(env.LoadManifest());
  // ParseFromFile names no bundle, so in bundle mode the one in kConfigBundle has to be loaded
  // before the call.
  env.bundles->AddAssetBundleRequest(ConfigFile::kConfigBundle, false);
  ASSERT_GT(env.RunQueue(), 0);
  NamedTable bundled;
  bundled.ParseFromFile("Configs/ShowcaseItems");
  // The literal list pins content and order. Comparing the two tables alone would also pass if
  // both came out empty.
  EXPECT_EQ(local.Names(), (std::vector<std::string>{"Gem", "Coin", "Star"}));
  EXPECT_EQ(bundled.Names(), local.Names());
}

TEST(PackedContent, PackingIsDeterministic) {
  const fs::path out = asset_test::TempDir();
  // The same input goes to two different folders, so the bytes must not depend on the output path
  // either.
  const auto first = huebox::bundler::PackBundles({GameAssets(), HUEBOX_BUNDLE_LAYOUT, out / "a"});
  const auto second = huebox::bundler::PackBundles({GameAssets(), HUEBOX_BUNDLE_LAYOUT, out / "b"});
  ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
  for (const auto& name : first.bundles) {
    EXPECT_EQ(asset_test::ReadBytes(out / "a" / name), asset_test::ReadBytes(out / "b" / name)) << name;
  }
}

TEST(PackedContent, BadLayoutsAreRefused) {
  const fs::path dir = asset_test::TempDir();
  struct Case {
    const char* label;
    const char* layout;
    const char* error;
  };
  // Each error is only a part of the expected message, which leaves the packer free to add detail
  // such as the offending name.
  for (const Case& c :
       {Case{"not JSON", "{", "not a JSON object"},
        Case{"escaping bundle", R"({"bundles": [{"name": "../evil"}]})", "unsafe bundle name"},
        Case{"escaping include", R"({"bundles": [{"name": "a", "include": ["../../etc"]}]})", "unsafe include"},
        Case{"unknown dependency", R"({"bundles": [{"name": "a", "dependencies": ["b"]}]})", "unknown bundle"},
        Case{"twice", R"({"bundles": [{"name": "a"}, {"name": "a"}]})", "listed twice"},
        Case{"variant name", R"({"bundles": [{"name": "ui", "variant": "hd"}]})", "variant"}}) {
    // The layout file is overwritten in every round, so each case must be self-contained.
    asset_test::WriteBytes(dir / "layout.json", c.layout);
    const auto result = huebox::bundler::PackBundles({asset_test::FixtureAssets(), dir / "layout.json", dir / "out"});
    EXPECT_FALSE(result.ok) << c.label;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.label << ": " << result.error;
  }
  // The bundle "../evil", taken relative to dir/out, would have landed at dir/evil.
  EXPECT_FALSE(fs::exists(dir / "evil"));
}

}  // namespace
