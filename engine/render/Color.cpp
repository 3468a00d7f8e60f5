// Colours read from text: scene and material data, UI packages.
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

// Turns hex text and JSON values into float colours, and colours back into hex. Parse reads two
// digits per channel into bytes that start as 0, 0, 0, 255, so a six-digit text comes out opaque
// and one bad digit rejects the whole text. ColorFromJson sends strings through Parse and falls
// back where that gives nothing.
std::optional<Color> Color::Parse(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 1, b = 0; i < text.size(); i += 2, ++b) {
    int value = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      const char c = text[k];
      value *= 16;
      if (c >= '0' && c <= '9')
        value += c - '0';
      else if (c >= 'a' && c <= 'f')
        value += c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        value += c - 'A' + 10;
      else
        return std::nullopt;
    }
    bytes[b] = std::uint8_t(value);
  }
  return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
  // Rounds to the nearest byte: 0.5 gives 127.5, then 128, written 80. Parse reads that back as
  // 128 / 255, not exactly 0.5.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b), byte(a));
}

Color ColorFromJson(const nlohmann::json& value, const Color& fallback) {
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // One channel that is not a number rejects the whole array; numbers are taken unclamped.
    for (const auto& channel : value) {
      if (!channel.is_number()) return fallback;
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
            value.size() == 4 ? value[3].get<float>() : 1.0f};
  }
  if (value.is_string()) return Color::Parse(value.get<std::string>()).value_or(fallback);
  return fallback;
}

}  // namespace engine
