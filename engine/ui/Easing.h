// Easing curves for transitions and animated values.
#pragma once

#include <string_view>

namespace engine::ui {

enum class EaseType { Linear, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, BackOut, Step };

// Maps t in [0, 1] to eased progress; BackOut overshoots past 1 before settling.
float Ease(EaseType type, float t);
// "linear", "quadIn", "quadOut", "quadInOut", "cubicIn", "cubicOut",
// "cubicInOut", "backOut", "step"; false for any other name.
bool ParseEase(std::string_view name, EaseType& out);

}  // namespace engine::ui
