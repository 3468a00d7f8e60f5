// huebox-icons: writes the application icon into an icon theme folder.
//   huebox-icons GAME_SCENE OUT_DIR   (the repository keeps them in packaging/icons)
// OUT_DIR/hicolor/<n>x<n>/apps/<name>.png for each size and
// OUT_DIR/hicolor/scalable/apps/<name>.svg.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "tools/icons/AppIcon.h"

namespace icons = huebox::icons;

namespace {

// Creates missing folders and replaces an existing file. Zero bytes count as failure, because that
// is how EncodePng signals one.
bool Write(const std::filesystem::path& file, const void* data, std::size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  if (size == 0 || !out) {
    std::fprintf(stderr, "huebox-icons: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s  %zu bytes\n", file.c_str(), size);
  return true;
}

}  // namespace

// Exits with 2 for wrong usage and 1 when the scene has no cube or a file cannot be written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: huebox-icons GAME_SCENE OUT_DIR\n");
    return 2;
  }
  const auto rotation = icons::TitleCubeRotation(argv[1]);
  if (!rotation) {
    std::fprintf(stderr, "huebox-icons: %s has no title cube (an object named \"Huebox\")\n", argv[1]);
    return 1;
  }
  // Computed once and shared by all sizes and the SVG, so they show the same geometry.
  const auto faces = icons::VisibleFaces(*rotation);
  const std::filesystem::path theme = std::filesystem::path(argv[2]) / "hicolor";
  for (int size : icons::kPngSizes) {
    const auto png = icons::EncodePng(icons::Render(faces, size));
    // Size 48 goes to hicolor/48x48/apps/org.huebox.Huebox.png. The first failure ends the run,
    // leaving the sizes already written in place.
    if (!Write(theme / fmt::format("{0}x{0}/apps/{1}.png", size, icons::kIconName), png.data(), png.size())) return 1;
  }
  const std::string svg = icons::Svg(faces);
  // The string's size leaves out the terminating null, so the file holds just the SVG text.
  if (!Write(theme / "scalable/apps" / (std::string(icons::kIconName) + ".svg"), svg.data(), svg.size())) return 1;
  return 0;
}
