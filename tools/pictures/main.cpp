// huebox-pictures: writes the pictures of the picture levels as PNG files.
//   huebox-pictures OUT_DIR   (the repository keeps them in assets/Textures)
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/pictures/Pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: huebox-pictures OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  for (const auto& name : huebox::pictures::PictureNames()) {
    const auto bytes = huebox::pictures::EncodePng(huebox::pictures::Render(name));
    const auto file = root / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !out) {
      std::fprintf(stderr, "huebox-pictures: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s  %zu bytes\n", file.c_str(), bytes.size());
  }
  return 0;
}
