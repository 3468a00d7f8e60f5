// An animated blur on one UI element: the element is painted into its own
// texture, and after each paint that texture is down-sampled by
// DOWN_SAMPLE / sample scale and blurred in place. Play grows the blur
// (sample scale 8 to 1 over duration), PlayReverse takes it back.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IFilter.h"
#include "engine/ui/UIElement.h"

namespace TamberGameFramework {

class WidgetBlurFilter : public engine::ui::IFilter {
 public:
  static constexpr int DOWN_SAMPLE = 8;
  enum class eStates { NONE = 0, PLAY = 1, PLAY_REVERSE = 2 };

  float blurSize = 1.0f;
  float duration = 0.0f;

  ~WidgetBlurFilter() override;

  engine::ui::UIElement* target() const override { return _target.lock().get(); }
  void SetTarget(engine::ui::UIElement* value) override;
  void Update() override {}
  void Dispose() override;

  void Play();
  void PlayReverse(std::function<void()> onCompleted = {});
  float SampleScale() const { return _sampleScale; }
  eStates State() const { return _state; }
  // The size a paint texture of width x height is blurred at now.
  glm::ivec2 WorkingSize(int width, int height) const;

 private:
  void OnPaint(const engine::ui::PaintTexture& texture);
  void Animate(float from, float to, std::function<void()> onEnd);

  std::weak_ptr<engine::ui::UIElement> _target;
  engine::MaterialPtr _blitMaterial;
  engine::Tween _animTween;
  float _sampleScale = 1.0f;
  eStates _state = eStates::NONE;
  int paintListener = 0;
};

}  // namespace TamberGameFramework
