// The application icon as committed: the generator still makes exactly these
// files from the title cube, each PNG is square at its size with a
// transparent border around an opaque cube, and the SVG has the same faces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engine/render/Image.h"
#include "tools/icons/AppIcon.h"

namespace icons = huebox::icons;

namespace {

const std::filesystem::path kTheme = std::filesystem::path(HUEBOX_SOURCE_DIR) / "packaging/icons/hicolor";

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AppIcon, CommittedFilesAreWhatTheGeneratorMakesFromTheTitleCube) {
  const auto rotation = icons::TitleCubeRotation(std::filesystem::path(HUEBOX_SOURCE_DIR) / "assets/Scenes/GameScene.json");
  ASSERT_TRUE(rotation);
  const auto faces = icons::VisibleFaces(*rotation);
  EXPECT_EQ(faces.size(), 3u);  // tilted and turned: top and two sides
  const std::string hint = ": run huebox-icons assets/Scenes/GameScene.json packaging/icons and commit the result";
  for (int size : icons::kPngSizes) {
    const auto file = kTheme / fmt::format("{0}x{0}/apps/{1}.png", size, icons::kIconName);
    const auto made = icons::EncodePng(icons::Render(faces, size));
    EXPECT_EQ(ReadBytes(file), std::string(made.begin(), made.end())) << file << hint;
    const auto image = engine::LoadPng(file);
    ASSERT_TRUE(image) << file;
    EXPECT_EQ(image->width, size);
    EXPECT_EQ(image->height, size);
    EXPECT_EQ(image->At(0, 0).a, 0) << size;
    EXPECT_EQ(image->At(size / 2, size / 2).a, 255) << size;
  }
  const auto svgFile = kTheme / "scalable/apps" / (std::string(icons::kIconName) + ".svg");
  const std::string svg = ReadBytes(svgFile);
  EXPECT_EQ(svg, icons::Svg(faces)) << svgFile << hint;
  std::size_t polygons = 0;
  for (auto at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++polygons;
  EXPECT_EQ(polygons, faces.size());
}

TEST(AppIcon, TheTopFaceIsTheLightestAndAScenelessFileGivesNoRotation) {
  const auto faces = icons::VisibleFaces({-25, 45, 0});
  auto brightness = [](const icons::Face& f) { return f.colour[0] + f.colour[1] + f.colour[2]; };
  // The top face is the one whose corners reach highest in the picture.
  const auto top = std::min_element(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
    auto highest = [](const icons::Face& f) {
      float y = 1.0f;
      for (const auto& c : f.corners) y = std::min(y, c.y);
      return y;
    };
    return highest(a) < highest(b);
  });
  for (const auto& f : faces) EXPECT_LE(brightness(f), brightness(*top));
  EXPECT_FALSE(icons::TitleCubeRotation(std::filesystem::path(HUEBOX_SOURCE_DIR) / "assets/Scenes/LoadingScene.json"));
}

}  // namespace
