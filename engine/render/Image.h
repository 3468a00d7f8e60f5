// An RGBA8 picture in memory, rows from the top, straight alpha, and its PNG
// reading and writing through stb_image. The one CPU picture of the engine:
// textures, screenshots, the UI toolkit's pictures and glyph pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, top row first

  // Transparent black.
  static Image Blank(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 0)};
  }

  bool Empty() const { return width <= 0 || height <= 0; }
  // Not empty, and the buffer holds every pixel.
  bool Valid() const { return !Empty() && pixels.size() == std::size_t(width) * std::size_t(height) * 4; }
  // x from the left, y from the top; (0, 0, 0, 0) outside the picture.
  glm::u8vec4 At(int x, int y) const;
  // The four bytes of a pixel inside the picture, to read or write in place.
  std::uint8_t* Texel(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
  const std::uint8_t* Texel(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 4; }
  void FlipRows();
};

std::optional<Image> LoadPng(const std::filesystem::path& path);
bool WritePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine
