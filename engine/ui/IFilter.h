// A filter the toolkit attaches to one element (blurs, colour changes).
#pragma once

namespace engine::ui {

class UIElement;

class IFilter {
 public:
  virtual ~IFilter() = default;
  virtual UIElement* target() const = 0;
  virtual void SetTarget(UIElement* value) = 0;
  virtual void Update() = 0;
  virtual void Dispose() = 0;
};

}  // namespace engine::ui
