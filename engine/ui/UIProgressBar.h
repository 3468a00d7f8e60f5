// A progress bar: a value between min and max shown by the width of its child
// "bar" (the width the package gives the bar is the full width), and by the
// text of an optional child "title" as a percentage. Values can be animated.
#pragma once

#include "engine/ui/Easing.h"
#include "engine/ui/Ticker.h"
#include "engine/ui/UIComponent.h"

namespace engine::ui {

class UIProgressBar : public UIComponent {
 public:
  double Min() const { return min; }
  double Max() const { return max; }
  double Value() const { return value; }
  void SetMin(double v);
  void SetMax(double v);
  // Sets the value at once (stopping an animation).
  void SetValue(double v);
  // Moves the shown value to v over duration seconds.
  void TweenValue(double v, float duration, EaseType ease = EaseType::QuadOut);
  // The share of the bar that is filled, 0..1.
  float Fraction() const;

  // Takes the width the package gave the bar as the full width.
  void CaptureLayout();

 private:
  class Animation;
  void Update();

  double min = 0.0, max = 100.0, value = 0.0;
  float barFullWidth = -1.0f;
  std::shared_ptr<Animation> animation;
};

}  // namespace engine::ui
