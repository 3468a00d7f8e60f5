// An RGBA colour with float channels in [0, 1] (values above 1 are allowed for
// light intensities), straight alpha: the one colour type of the engine, the
// UI toolkit's included. Equality is exact, channel by channel, because
// materials are cached by colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  // From 8-bit channels, as colour pickers and palettes give them.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
  static std::optional<Color> Parse(std::string_view text);
  // "#rrggbbaa", channels clamped to [0, 1].
  std::string ToHex() const;
  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Channel by channel: a tint applied to a colour.
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Reads [r, g, b] or [r, g, b, a] (floats in [0, 1]) or "#RRGGBB" / "#RRGGBBAA";
// anything else gives fallback.
Color ColorFromJson(const nlohmann::json& value, const Color& fallback);

}  // namespace engine
