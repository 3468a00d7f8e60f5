/*
 * Shows a value as a bar width and a percentage, set at once or over time. The setters end in
 * Update, which sizes the bar from Fraction. A tween hands the stage a ticker that writes value
 * and calls Update on each tick, until its duration has passed or SetValue stops it.
 */
#include "engine/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/UIStage.h"
#include "engine/ui/UIText.h"

namespace engine::ui {

class UIProgressBar::Animation : public ITicker {
 public:
  std::weak_ptr<UIElement> bar;
  double from = 0, to = 0;
  float duration = 0, elapsed = 0;
  EaseType ease = EaseType::QuadOut;
  bool running = false;

  bool Tick(float dt) override {
    // The weak reference lets the bar be destroyed mid-tween; the next tick then finds no owner
    // and ends.
    auto owner = std::dynamic_pointer_cast<UIProgressBar>(bar.lock());
    if (!running || !owner || owner->IsDisposed()) return running = false;
    elapsed += dt;
    const float p = duration > 0 ? Ease(ease, elapsed / duration) : 1.0f;
    owner->value = from + (to - from) * double(p);
    if (elapsed >= duration) {
      owner->value = to;
      running = false;
    }
    owner->Update();
    return running;
  }
};

void UIProgressBar::SetMin(double v) {
  min = v;
  Update();
}

void UIProgressBar::SetMax(double v) {
  max = v;
  Update();
}

void UIProgressBar::SetValue(double v) {
  if (animation) animation->running = false;
  value = v;
  Update();
}

void UIProgressBar::TweenValue(double v, float duration, EaseType ease) {
  UIStage* stage = UIStage::Current();
  if (!stage || duration <= 0.0f) {
    SetValue(v);
    return;
  }
  const bool wasRunning = animation && animation->running;
  if (!animation) animation = std::make_shared<Animation>();
  animation->bar = weak_from_this();
  animation->from = value;
  animation->to = v;
  animation->duration = duration;
  animation->elapsed = 0;
  animation->ease = ease;
  animation->running = true;
  if (!wasRunning) stage->AddTicker(animation);
}

float UIProgressBar::Fraction() const {
  // Also catches min equal to max, which would divide by zero.
  if (!(max > min)) return 0.0f;
  return float(std::clamp((value - min) / (max - min), 0.0, 1.0));
}

void UIProgressBar::CaptureLayout() {
  if (UIElement* bar = GetChild("bar"); bar && barFullWidth < 0) barFullWidth = bar->Width();
  Update();
}

void UIProgressBar::Update() {
  UIElement* bar = GetChild("bar");
  if (bar) {
    // Must be read before the first SetWidth, or an already shortened bar would count as full.
    // With 200 captured and a fraction of 0.25 the bar becomes 50 wide.
    if (barFullWidth < 0) barFullWidth = bar->Width();
    bar->SetWidth(barFullWidth * Fraction());
    bar->SetVisible(Fraction() > 0.0f);
  }
  if (auto* title = GetChildAs<UIText>("title")) title->SetText(fmt::format("{}%", int(std::lround(Fraction() * 100))));
}

}  // namespace engine::ui
