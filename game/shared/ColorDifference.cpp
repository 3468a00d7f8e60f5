/*
 * Takes sRGB channels from 0 to 1 through linear light and XYZ to Lab, where plain distance
 * follows perceived difference.
 */
#include "game/shared/ColorDifference.h"

#include <cmath>

namespace huebox {
namespace {

// Undoes the sRGB curve: a straight line near black, a power above it.
float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// The straight part keeps black exact: t = 0 gives 16/116, so L* is 116 * 16/116 - 16 = 0.
float LabCurve(float t) {
  constexpr float kEdge = 216.0f / 24389.0f;
  return t > kEdge ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
}

}  // namespace

glm::vec3 ToLab(const engine::Color& c) {
  const glm::vec3 rgb{Linear(c.r), Linear(c.g), Linear(c.b)};
  // Linear sRGB to XYZ, scaled by the D65 white point.
  const float x = (0.4124f * rgb.r + 0.3576f * rgb.g + 0.1805f * rgb.b) / 0.95047f;
  const float y = 0.2126f * rgb.r + 0.7152f * rgb.g + 0.0722f * rgb.b;
  const float z = (0.0193f * rgb.r + 0.1192f * rgb.g + 0.9505f * rgb.b) / 1.08883f;
  const float fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float ColorDifference(const engine::Color& a, const engine::Color& b) { return glm::length(ToLab(a) - ToLab(b)); }

}  // namespace huebox
