/*
 * Computes rectangle overlaps, builds basic transforms and decodes UTF-8 without failing on bad
 * input.
 */
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 15 to 20
// give x 15, width 0.
Rect Rect::Intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine Affine::Translate(glm::vec2 t) {
  Affine a;
  // glm indexes columns first, so m[2] is the translation column.
  a.m[2] = glm::vec3(t, 1.0f);
  return a;
}

Affine Affine::Scale(glm::vec2 s) {
  Affine a;
  a.m[0][0] = s.x;
  a.m[1][1] = s.y;
  return a;
}

Affine Affine::Rotate(float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  Affine a;
  a.m[0] = glm::vec3(c, s, 0);
  a.m[1] = glm::vec3(-s, c, 0);
  return a;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    // Each continuation byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (!ok) {
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

}  // namespace engine::ui
