// PNG files through Debian's compiled stb (no implementation macros here).
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

// Loads PNGs into a packed RGBA8 buffer, reads and flips that buffer, and writes it out again.
// Pixel (x, y) starts at byte (y * width + x) * 4, so in a picture 10 wide, (3, 2) starts at byte
// 92.
glm::u8vec4 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::FlipRows() {
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4 then 1 and 3 trade
  // places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + std::size_t(y) * row;
    std::uint8_t* b = pixels.data() + std::size_t(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

std::optional<Image> LoadPng(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return four bytes a pixel whatever the file holds; channels still gets
  // the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  return image;
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
  if (image.Empty() || image.pixels.size() < std::size_t(image.width) * std::size_t(image.height) * 4) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace engine
