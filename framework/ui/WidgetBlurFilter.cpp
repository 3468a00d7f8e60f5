/*
 * Links a tween to an element's paint event. The two meet only in _sampleScale: the tween writes
 * it, and OnPaint reads it through WorkingSize at the next paint. SetTarget attaches the listener
 * and creates the material, and Dispose undoes both.
 */
#include "framework/ui/WidgetBlurFilter.h"

#include "engine/core/World.h"
#include "engine/render/BlurPass.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"

namespace TamberGameFramework {

// The listener and the tween both capture this, so they must be gone before the object is.
WidgetBlurFilter::~WidgetBlurFilter() { Dispose(); }

void WidgetBlurFilter::SetTarget(engine::ui::UIElement* value) {
  // Detaching first lets a filter move to another element, and a null value just detaches it.
  Dispose();
  if (!value) return;
  _target = value->weak_from_this();
  value->SetPaintingMode(true);
  paintListener = value->Painting()->onPaint.Add([this](const engine::ui::PaintTexture& t) { OnPaint(t); });
  _blitMaterial = engine::BlurPass::CreateMaterial();
}

void WidgetBlurFilter::Dispose() {
  _animTween.Kill();
  if (auto element = _target.lock()) {
    if (element->Painting()) element->Painting()->onPaint.Remove(paintListener);
    element->SetPaintingMode(false);
  }
  _target.reset();
  paintListener = 0;
  _blitMaterial.reset();
}

glm::ivec2 WidgetBlurFilter::WorkingSize(int width, int height) const {
  // For a 1920 x 1080 texture, scale 1 divides by 8 and gives 240 x 135, while scale 8 divides by
  // 1 and keeps the full size.
  const float divisor = float(DOWN_SAMPLE) / _sampleScale;
  return {int(float(width) / divisor), int(float(height) / divisor)};
}

void WidgetBlurFilter::OnPaint(const engine::ui::PaintTexture& texture) {
  if (blurSize < 0.01f || !_blitMaterial || !texture) return;
  engine::World* world = engine::World::CurrentOrNull();
  engine::RenderSystem* renderer = world ? world->GetSystem<engine::RenderSystem>() : nullptr;
  if (!renderer) return;
  const glm::ivec2 size = WorkingSize(texture->Width(), texture->Height());
  engine::BlurPass::Apply(*renderer, *_blitMaterial, texture, texture, size.x, size.y, blurSize);
}

void WidgetBlurFilter::Animate(float from, float to, std::function<void()> onEnd) {
  _animTween.Kill();
  // Set at once, so a paint before the tween's first step already uses the start value.
  _sampleScale = from;
  _animTween = engine::Tweens::FromTo(from, to, duration, [this](float v) { _sampleScale = v; });
  // Real time keeps the animation independent of the game clock.
  _animTween.SetEase(engine::Ease::Linear).SetTime(engine::TweenTime::Real).OnComplete(std::move(onEnd));
}

void WidgetBlurFilter::Play() {
  // A repeated call does not restart a running animation, but the opposite direction replaces it.
  if (_state == eStates::PLAY) return;
  _state = eStates::PLAY;
  Animate(8.0f, 1.0f, [this] { _state = eStates::NONE; });
}

void WidgetBlurFilter::PlayReverse(std::function<void()> onCompleted) {
  if (_state == eStates::PLAY_REVERSE) return;
  _state = eStates::PLAY_REVERSE;
  Animate(1.0f, 8.0f, [this, onCompleted = std::move(onCompleted)] {
    // The state is cleared first, so the callback may start a new animation.
    _state = eStates::NONE;
    if (onCompleted) onCompleted();
  });
}

}  // namespace TamberGameFramework
