// Small value types shared by the UI toolkit: rectangles, 2D affine
// transforms and CPU RGBA images (pictures and glyph atlases), and the
// engine's colour under the toolkit's name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine::ui {

// The engine's colour (straight RGBA, components 0..1).
using Color = engine::Color;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  Rect Intersect(const Rect& o) const;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Rect&) const = default;
};

// A CPU image, 8-bit RGBA, rows top to bottom, straight alpha.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}
  bool Valid() const { return width > 0 && height > 0 && pixels.size() == std::size_t(width) * height * 4; }
  std::uint8_t* At(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 4; }
};
using ImagePtr = std::shared_ptr<const Image>;

// A 2D affine transform in UI space (x right, y down), applied to column vectors.
struct Affine {
  glm::mat3 m{1.0f};
  glm::vec2 Apply(glm::vec2 p) const {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
  }
  Affine operator*(const Affine& o) const { return {m * o.m}; }
  Affine Inverse() const { return {glm::inverse(m)}; }
  static Affine Translate(glm::vec2 t);
  static Affine Scale(glm::vec2 s);
  static Affine Rotate(float degrees);  // clockwise on screen, since y points down
};

// Decodes the code points of UTF-8 text; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::ui
