// An RGBA8 picture in memory, rows from the top, and its PNG reading and
// writing through stb_image.
#pragma once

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

  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; (0, 0, 0, 0) outside the picture.
  glm::u8vec4 At(int x, int y) const;
  void FlipRows();
};

std::optional<Image> LoadPng(const std::filesystem::path& path);
bool WritePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine
