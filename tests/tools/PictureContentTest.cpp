// The pictures of the picture levels as committed: the generator still makes
// exactly these bytes, and each decodes as an opaque 256 x 256 picture in
// which the motif stands out from its background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/render/Image.h"
#include "tools/pictures/Pictures.h"

namespace pics = huebox::pictures;

namespace {

std::filesystem::path TextureFolder() { return std::filesystem::path(HUEBOX_SOURCE_DIR) / "assets/Textures"; }

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureContent, CommittedFilesAreWhatTheGeneratorMakes) {
  for (const auto& name : pics::PictureNames()) {
    const auto file = TextureFolder() / (name + ".png");
    EXPECT_EQ(ReadBytes(file), pics::EncodePng(pics::Render(name)))
        << name << ": run huebox-pictures assets/Textures and commit the result";
    const auto image = engine::LoadPng(file);
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->width, 256) << name;
    EXPECT_EQ(image->height, 256) << name;
    // The background is the corner's colour; the motif covers a fair part of
    // the middle, in at least two colours of its own.
    const auto corner = image->At(0, 0);
    int motif = 0;
    std::set<std::uint32_t> colours;
    for (int y = 64; y < 192; y += 4) {
      for (int x = 64; x < 192; x += 4) {
        const auto p = image->At(x, y);
        EXPECT_EQ(p.a, 255) << name;
        if (p == corner) continue;
        ++motif;
        colours.insert(std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b);
      }
    }
    EXPECT_GT(motif, 32 * 32 / 3) << name;
    EXPECT_GE(colours.size(), 2u) << name;
  }
}

TEST(PictureContent, UnknownNamesGiveNothing) {
  for (const char* name : {"", "256/00", "256/11", "01"}) {
    EXPECT_TRUE(pics::Render(name).rgba.empty()) << name;
    EXPECT_TRUE(pics::EncodePng(pics::Render(name)).empty()) << name;
  }
}

}  // namespace
