// Small value types shared by the UI toolkit: rectangles and 2D affine
// transforms, and the engine's colour and CPU picture under the toolkit's
// names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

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

// The engine's CPU picture (RGBA8, rows from the top, straight alpha).
using Image = engine::Image;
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
