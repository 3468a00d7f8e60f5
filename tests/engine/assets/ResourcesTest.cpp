// Local resources: lookup by path without extension and by kind, the
// "AssetBundles/" prefix, caching, and refusal of names that leave the folder.
#include <gtest/gtest.h>

#include "engine/assets/JsonAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ImageLimits.h"
#include "engine/ui/ImageCodec.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Resources;

TEST(Resources, LoadsEachKindByPathWithoutExtension) {
  // The scope empties the resource cache on entry and puts the old root back on exit, so it has to
  // outlive each load below.
  asset_test::ContentRootScope root(asset_test::FixtureAssets());

  auto texture = Resources::Load<engine::Texture2D>("Textures/tiny");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Name(), "tiny");
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_EQ(texture->Pixels().At(0, 0), glm::u8vec4(0xff, 0, 0, 0xff));
  // Straight alpha is expected: the white stays 0xff beside alpha 0x80, where premultiplied pixels
  // would read 0x80 in all four channels.
  EXPECT_EQ(texture->Pixels().At(1, 1), glm::u8vec4(0xff, 0xff, 0xff, 0x80));

  auto clip = Resources::Load<engine::AudioClip>("Audios/Sfx/beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Channels(), 1);
  // A tenth of a second at 22050 Hz is 2205 samples, and the tolerance of 1e-4 s allows an error
  // of about two samples.
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-4f);

  auto text = Resources::Load<engine::TextAsset>("Texts/hello");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "Hello from the content folder.");

  auto prefab = Resources::Load<engine::Prefab>("Objects/Crate");
  ASSERT_TRUE(prefab);
  // A prefab is named by its whole path, while the texture above keeps only the last part of its
  // own.
  EXPECT_EQ(prefab->Name(), "Objects/Crate");
  EXPECT_EQ(prefab->Data().at("tag"), "Crate");

  // The path just loaded as a prefab also answers as plain JSON, so the requested kind, not the
  // path alone, decides which type comes back.
  auto json = Resources::Load<engine::JsonAsset>("Objects/Crate");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->Data().at("name"), "Crate");

  auto shader = Resources::Load<engine::ShaderAsset>("Shaders/Flat");
  ASSERT_TRUE(shader);
  EXPECT_NE(shader->Source().find("#version 330 core"), std::string::npos);

  auto scene = Resources::Load<engine::SceneAsset>("Scenes/BundleScene");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->Data().at("objects").size(), 2u);

  // The untyped load picks the kind from the extension.
  EXPECT_EQ(Resources::Load("Textures/tiny")->Type(), engine::AssetType::Texture);
  EXPECT_EQ(Resources::Load("Audios/Sfx/beep")->Type(), engine::AssetType::AudioClip);
  EXPECT_EQ(Resources::Load("Texts/hello")->Type(), engine::AssetType::Text);
}

TEST(Resources, ResourceFolderPrefixAndCache) {
  asset_test::ContentRootScope root(asset_test::FixtureAssets());
  auto a = Resources::Load<engine::Prefab>("AssetBundles/Objects/Crate");
  auto b = Resources::Load<engine::Prefab>("Objects/Crate");
  ASSERT_TRUE(a);
  // Compares the two pointers, not the contents: the name with the prefix and the name without it
  // must share one cache entry.
  EXPECT_EQ(a, b) << "one template, one object";
  // A kind that has no file of that name finds nothing.
  EXPECT_FALSE(Resources::Load<engine::Texture2D>("Objects/Crate"));
  EXPECT_FALSE(Resources::Load("AssetBundles/"));

  // Counted while both handles still hold the prefab. They share one object, so both are let go
  // before the unload, and the count must then drop by exactly one.
  const auto cached = Resources::CachedCount();
  a.reset();
  b.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), cached - 1);
}

// A kept asset asked for again by the same name is the one already loaded,
// as long as the content folder is the same; under another folder the name
// finds that folder's file, and an asset let go is read afresh.
TEST(Resources, ANameAskedAgainFindsItsAssetUnderTheContentFolderInUse) {
  // TempDir wipes and recreates its folder on every call, so it is called once and the path kept;
  // a second call with the same part would delete the files written below.
  const auto dir = asset_test::TempDir();
  asset_test::WriteBytes(dir / "one" / "Texts" / "note.txt", "first");
  asset_test::WriteBytes(dir / "two" / "Texts" / "note.txt", "second");
  asset_test::ContentRootScope root(dir / "one");
  auto a = Resources::Load<engine::TextAsset>("Texts/note");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Text(), "first");
  EXPECT_EQ(Resources::Load<engine::TextAsset>("AssetBundles/Texts/note"), a) << "the same file by another name";
  EXPECT_EQ(Resources::Load<engine::TextAsset>("Texts/note"), a);

  // The root is switched directly, not through a second ContentRootScope, because a scope clears
  // the cache and the kept first asset could then not be found again. The outer scope still
  // restores the original root at the end.
  engine::SetContentRoot(dir / "two");
  auto b = Resources::Load<engine::TextAsset>("Texts/note");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Text(), "second");
  engine::SetContentRoot(dir / "one");
  EXPECT_EQ(Resources::Load<engine::TextAsset>("Texts/note"), a) << "the first folder's file, still kept";

  // The file changes while its asset is still held, so only the release and the unload after it
  // make the next load read the disk. The second folder's asset stays held by b throughout.
  asset_test::WriteBytes(dir / "one" / "Texts" / "note.txt", "rewritten");
  a.reset();
  Resources::UnloadUnusedAssets();
  auto again = Resources::Load<engine::TextAsset>("Texts/note");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Text(), "rewritten");
}

TEST(Resources, RefusesNamesThatLeaveTheContentFolder) {
  const auto dir = asset_test::TempDir();
  // The secret lies one level above the content root, so a name such as "../secret" would reach a
  // real file if it were followed.
  asset_test::WriteBytes(dir / "secret.txt", "outside");
  asset_test::WriteBytes(dir / "content" / "inside.txt", "inside");
  asset_test::ContentRootScope root(dir / "content");
  // Shows that the root is in force and ordinary names load, so the failures below come from the
  // names themselves.
  ASSERT_TRUE(Resources::Load<engine::TextAsset>("inside"));

  for (const std::string& name :
       std::vector<std::string>{"../secret", "AssetBundles/../secret", "/etc/passwd", (dir / "secret").string(),
                                "Texts/../../secret", "a//b", "C:/Windows/win", "a\\..\\secret"}) {
    // A fresh capture for each name keeps an earlier warning from satisfying this check. The
    // message matters because a merely absent file, as "a//b" would be, also loads nothing.
    testing_support::LogCapture log;
    EXPECT_FALSE(Resources::Load<engine::TextAsset>(name)) << name;
    EXPECT_TRUE(log.Contains("leaves the content folder")) << name;
  }
}

TEST(Resources, CorruptFilesWarnAndLoadNothing) {
  asset_test::ContentRootScope root(asset_test::FixtureAssets());
  struct Case {
    const char* path;
    engine::AssetType type;
    const char* warning;
  };
  // The last two cases are plain misses, not damaged files: a text asked for as a prefab, and a
  // path with no file. The log is searched only when a case names a warning.
  for (const Case& c :
       {Case{"Textures/broken", engine::AssetType::Texture, "could not be decoded"},
        Case{"Audios/Sfx/broken", engine::AssetType::AudioClip, "not a readable WAV"},
        Case{"Objects/Broken", engine::AssetType::Prefab, "not valid JSON"},
        Case{"Texts/hello", engine::AssetType::Prefab, ""}, Case{"Nothing/here", engine::AssetType::Any, ""}}) {
    testing_support::LogCapture log;
    EXPECT_FALSE(Resources::Load(c.path, c.type)) << c.path;
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(c.warning)) << c.path;
    }
  }
}

TEST(Resources, UIPackageCarriesThePicturesItNames) {
  asset_test::ContentRootScope root(asset_test::FixtureAssets());
  // The capture starts before the load because the missing picture is reported while the package
  // loads; that report does not stop the package from loading.
  testing_support::LogCapture log;
  auto package = Resources::Load<engine::UIPackageAsset>("UIs/Mini");
  ASSERT_TRUE(package);
  // Checked before the texture is loaded separately below, while the package is the only thing
  // loaded since the scope cleared the cache.
  EXPECT_EQ(Resources::CachedCount(), 1u) << "the pictures live in the package alone, not again as textures";
  EXPECT_TRUE(Resources::Load<engine::Texture2D>("UIs/Mini_atlas0")) << "a picture still loads as a texture by itself";
  EXPECT_EQ(package->Data().at("components").size(), 1u);
  ASSERT_EQ(package->Pictures().size(), 1u);
  // Four different channel values reveal swapped channels, and colours this small would round to
  // zero if multiplied by an alpha of 4.
  EXPECT_EQ(package->Pictures().at("Mini_atlas0")->At(0, 0), glm::u8vec4(1, 2, 3, 4));
  EXPECT_TRUE(log.Contains("Mini_missing")) << "the missing picture is reported";
}

}  // namespace

namespace {

// A 321-byte PNG (a fuzz find) whose IDAT chunk claims 1.6 GB, and one whose
// header claims 9000 x 100 pixels, are refused by both picture decoders
// before any buffer of that size is asked for.
TEST(Pictures, DeclaredSizesPastTheLimitAreRefusedBeforeDecoding) {
  const auto file = std::filesystem::path(HUEBOX_TEST_DATA_DIR) / "../fuzz/regressions/asset/png-idat-chunk-claims-1.6GB.png";
  const std::string withKind = asset_test::ReadBytes(file);
  // Guards the begin() + 1 below, which needs at least one byte to skip.
  ASSERT_GT(withKind.size(), 1u);
  const std::vector<std::uint8_t> png(withKind.begin() + 1, withKind.end());  // the fuzz target's kind byte dropped
  EXPECT_NE(engine::ImageSizeProblem(png).find("'IDAT' chunk is larger than the file"), std::string::npos);
  // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum 4,
  // which makes 33.
  std::vector<std::uint8_t> wide(png.begin(), png.begin() + 33);  // the signature and the header chunk
  // The width starts at byte 16, after the signature, chunk length and chunk type, with the high
  // byte first: 0x23 * 256 + 0x28 = 8960 + 40 = 9000. The height follows at byte 20.
  wide[16] = 0, wide[17] = 0, wide[18] = 0x23, wide[19] = 0x28;  // 9000 wide
  wide[20] = 0, wide[21] = 0, wide[22] = 0, wide[23] = 100;       // 100 high
  EXPECT_NE(engine::ImageSizeProblem(wide).find("9000 x 100"), std::string::npos);
  testing_support::LogCapture log;
  for (const auto& bytes : {png, wide}) {
    EXPECT_FALSE(engine::TextureAsset::Decode("huge", bytes, "huge.png"));
    EXPECT_FALSE(engine::ui::DecodeImage(bytes, "huge.png"));
  }
  // Two pictures through two decoders give four refusals, each warning once. The direct size
  // checks ran before the capture began, so they cannot add to the count.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 4);
}

}  // namespace
