/*
 * Turns linear progress into eased progress and looks up curves by name.
 */
#include "engine/ui/Easing.h"

#include <algorithm>

namespace engine::ui {

float Ease(EaseType type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::QuadIn: return t * t;
    case EaseType::QuadOut: return t * (2.0f - t);
    // Two half parabolas meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case EaseType::QuadInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::CubicIn: return t * t * t;
    case EaseType::CubicOut: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case EaseType::CubicInOut: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case EaseType::BackOut: {
      constexpr float s = 1.70158f;
      const float u = t - 1.0f;
      // At t = 0, u is -1 and the sum comes to 0; at t = 0.5 it is about 1.088, already past the
      // target; at t = 1 it is exactly 1.
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    case EaseType::Step: return t < 1.0f ? 0.0f : 1.0f;
  }
  return t;
}

// Names are matched with case, and out is left untouched when none fits.
bool ParseEase(std::string_view name, EaseType& out) {
  struct Entry {
    std::string_view name;
    EaseType type;
  };
  static constexpr Entry kTable[] = {
      {"linear", EaseType::Linear},         {"quadIn", EaseType::QuadIn},   {"quadOut", EaseType::QuadOut},
      {"quadInOut", EaseType::QuadInOut},   {"cubicIn", EaseType::CubicIn}, {"cubicOut", EaseType::CubicOut},
      {"cubicInOut", EaseType::CubicInOut}, {"backOut", EaseType::BackOut}, {"step", EaseType::Step},
  };
  for (const auto& e : kTable) {
    if (e.name == name) {
      out = e.type;
      return true;
    }
  }
  return false;
}

}  // namespace engine::ui
