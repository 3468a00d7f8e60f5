// The pixel reader: its sizes and colours per mip level, and its three ways
// of getting a texture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureAsset.h"
#include "engine/core/SceneObject.h"
#include "framework/utils/PixelReader.h"
#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::PixelReader;

// Wraps small textures made in memory, and one picture from the content, in readers and checks
// them through their public calls. The first two tests work on textures they build themselves; the
// last fetches the same picture by two routes and compares the results. Each test declares its
// TestWorld first, so the world outlives what the test creates after it. Create hands back plain
// pointers that the tests do not delete; the last test ends a reader by destroying its scene
// object.
TEST(PixelReader, SizesPerMipLevelUseIntegerDivision) {
  testing_support::TestWorld tw;
  PixelReader* wide = PixelReader::Create(std::make_shared<engine::Texture2D>(256, 100));
  PixelReader* none = PixelReader::Create(std::shared_ptr<engine::Texture2D>());
  // Sides are cut, not rounded or held at 1: 100 / 8 is 12, and at level 8 the width 256 still
  // gives 1 while 100 gives 0.
  const struct {
    int mipmap, width, height;
  } cases[] = {{0, 256, 100}, {1, 128, 50}, {2, 64, 25}, {3, 32, 12}, {8, 1, 0}, {9, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(wide->GetWidth(c.mipmap), c.width) << c.mipmap;
    EXPECT_EQ(wide->GetHeight(c.mipmap), c.height) << c.mipmap;
    EXPECT_EQ(none->GetWidth(c.mipmap), 0);
  }
}

TEST(PixelReader, PixelsRunFromTheBottomRowAndLevelsAverageTwoByTwo) {
  testing_support::TestWorld tw;
  // 4 x 2: the bottom row red, green, blue, white; the top row all black.
  auto tex = std::make_shared<engine::Texture2D>(4, 2, engine::Color(0, 0, 0, 1));
  tex->SetPixel(0, 0, {1, 0, 0, 1});
  tex->SetPixel(1, 0, {0, 1, 0, 1});
  tex->SetPixel(2, 0, {0, 0, 1, 1});
  tex->SetPixel(3, 0, {1, 1, 1, 1});
  PixelReader* reader = PixelReader::Create(tex);

  const auto base = reader->GetPixels(0);
  ASSERT_EQ(base.size(), 8u);
  EXPECT_FLOAT_EQ(base[0].r, 1.0f);  // bottom-left first
  EXPECT_FLOAT_EQ(base[1].g, 1.0f);
  EXPECT_FLOAT_EQ(base[3].b, 1.0f);
  // The index is y * 4 + x, so 4 is the first pixel of row 1.
  EXPECT_FLOAT_EQ(base[4].r + base[4].g + base[4].b, 0.0f);  // then the top row

  const auto half = reader->GetPixels(1);  // 2 x 1
  ASSERT_EQ(half.size(), 2u);
  // The left block holds red, green and two blacks, so red is 1 / 4; the right block holds blue,
  // white and two blacks, so blue is 2 / 4.
  EXPECT_FLOAT_EQ(half[0].r, 0.25f);
  EXPECT_FLOAT_EQ(half[0].g, 0.25f);
  EXPECT_FLOAT_EQ(half[0].b, 0.0f);
  EXPECT_FLOAT_EQ(half[1].b, 0.5f);
  EXPECT_FLOAT_EQ(half[1].a, 1.0f);

  // The height is 1 here although 2 / 4 cuts to 0: the colour levels end at 1 x 1.
  const auto last = reader->GetPixels(2);  // 1 x 1, the average of all
  ASSERT_EQ(last.size(), 1u);
  EXPECT_FLOAT_EQ(last[0].r, 0.25f);
  EXPECT_FLOAT_EQ(last[0].b, 0.25f);

  testing_support::LogCapture log;
  EXPECT_TRUE(reader->GetPixels(3).empty());
  EXPECT_TRUE(reader->GetPixels(-1).empty());
  EXPECT_TRUE(PixelReader::Create(std::shared_ptr<engine::Texture2D>())->GetPixels(0).empty());
  EXPECT_TRUE(log.Contains("#PixelReader::GetPixels,"));
}

TEST(PixelReader, ReadsAPictureByAssetNameOrFromTheProjectAndForgetsItWhenDestroyed) {
  testing_support::TestWorld tw;
  PixelReader* byName = PixelReader::Create("Textures/256/01", "textures.assetbundle");
  ASSERT_TRUE(byName->TargetTex());
  EXPECT_EQ(byName->GetSceneObject().Name(), "TOOL_PIXELREADER");
  EXPECT_EQ(byName->GetWidth(2), 64);
  EXPECT_EQ(byName->GetPixels(0).size(), 256u * 256u);

#ifdef NDEBUG
  EXPECT_EQ(PixelReader::CreateFromEditor("Textures/256/01", ""), nullptr);
#else
  PixelReader* fromProject = PixelReader::CreateFromEditor("Textures/256/01", "");
  ASSERT_NE(fromProject, nullptr);
  const auto a = byName->GetPixels(0);
  const auto b = fromProject->GetPixels(0);
  ASSERT_EQ(a.size(), b.size());
  // The step of 997 samples 66 of the 65536 pixels; being odd, it shifts the column each time
  // instead of staying in one.
  for (std::size_t i = 0; i < a.size(); i += 997) EXPECT_EQ(a[i], b[i]) << i;
  testing_support::LogCapture log;
  EXPECT_EQ(PixelReader::CreateFromEditor("../CMakeLists", ""), nullptr);
  EXPECT_EQ(PixelReader::CreateFromEditor("Textures/256/none", ""), nullptr);
#endif

  std::shared_ptr<engine::Texture2D> held = byName->TargetTex();
  // This count includes held itself, which keeps the texture alive so that the count can still be
  // read after the reader is gone.
  const long before = held.use_count();
  engine::SceneObject::Destroy(&byName->GetSceneObject());
  tw.Step();
  EXPECT_EQ(held.use_count(), before - 1) << "the reader lets go of its texture";
}

}  // namespace
