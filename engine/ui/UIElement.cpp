/*
 * Implements what every UI element shares: its size and place in the tree, click listeners,
 * reactions to controller pages, hit testing and disposal. Transforms are computed on demand from
 * position, pivot, rotation and scale, so nothing cached needs refreshing when one changes.
 * ApplyController, called by the parent component, writes page values straight into these fields.
 */
#include "engine/ui/UIElement.h"

#include <algorithm>

#include "engine/ui/Controller.h"
#include "engine/ui/UIComponent.h"

namespace engine::ui {

void UIElement::SetSize(float width, float height) {
  // Negative sizes become zero before the comparison, so OnSizeChanged runs only when the stored
  // size really differs.
  const glm::vec2 next{std::max(0.0f, width), std::max(0.0f, height)};
  if (next == size) return;
  size = next;
  OnSizeChanged();
}

// Rotation and scale turn about the pivot, given as a fraction of the size. For size 100x50, pivot
// 0.5, position (10, 10) and scale 2 without rotation, the pivot stays at (60, 35) and the
// top-left corner lands at (-40, -15).
Affine UIElement::LocalToParent() const {
  const glm::vec2 p = pivot * size;
  return Affine::Translate(position + p) * Affine::Rotate(rotation) * Affine::Scale(scale) * Affine::Translate(-p);
}

Affine UIElement::LocalToGlobalTransform() const {
  Affine total = LocalToParent();
  // Each ancestor's child offset applies before its own transform, as in painting and hit testing.
  for (const UIComponent* p = parent; p; p = p->Parent()) total = p->LocalToParent() * p->ChildOffset() * total;
  return total;
}

glm::vec2 UIElement::LocalToGlobal(glm::vec2 local) const { return LocalToGlobalTransform().Apply(local); }

glm::vec2 UIElement::GlobalToLocal(glm::vec2 global) const { return LocalToGlobalTransform().Inverse().Apply(global); }

int UIElement::AddClickListener(std::function<void()> listener) {
  const int id = nextListenerId++;
  clickListeners.emplace_back(id, std::move(listener));
  return id;
}

void UIElement::RemoveClickListener(int id) {
  std::erase_if(clickListeners, [id](const auto& entry) { return entry.first == id; });
}

void UIElement::FireClick() { RunClickListeners(); }

void UIElement::RunClickListeners() {
  // A listener may add or remove listeners, or dispose the element.
  const auto keepAlive = shared_from_this();
  // Iterates a copy, so a listener removed during the click still runs this once and one added
  // waits for the next click.
  const auto listeners = clickListeners;
  for (const auto& [id, listener] : listeners) {
    if (disposed) break;
    if (listener) listener();
  }
}

void UIElement::ApplyController(const Controller& controller) {
  const int page = controller.SelectedIndex();
  for (Gear& gear : gears) {
    if (gear.controller != controller.Name()) continue;
    if (gear.hasDisplay) {
      gearVisible = std::find(gear.visiblePages.begin(), gear.visiblePages.end(), page) != gear.visiblePages.end();
    }
    if (gear.pageProps.empty()) continue;
    const auto it = gear.pageProps.find(page);
    const PageProperties& props = it != gear.pageProps.end() ? it->second : gear.base;
    // A value missing on the page falls back to the base, and one missing in both leaves the
    // element alone. With base x = 0, y = 10 and a page that sets only x = 40, the result is (40,
    // 10).
    auto pick = [&](const auto& own, const auto& base) { return own ? own : base; };
    if (auto v = pick(props.x, gear.base.x)) position.x = *v;
    if (auto v = pick(props.y, gear.base.y)) position.y = *v;
    if (auto v = pick(props.alpha, gear.base.alpha)) alpha = *v;
    if (auto v = pick(props.rotation, gear.base.rotation)) rotation = *v;
    if (auto v = pick(props.scale, gear.base.scale)) scale = *v;
    if (auto v = pick(props.color, gear.base.color)) SetColor(*v);
  }
}

UIElement* UIElement::HitTest(glm::vec2 local) {
  if (!EffectiveVisible() || !touchable) return nullptr;
  return Rect{0, 0, size.x, size.y}.Contains(local) ? this : nullptr;
}

ElementTouchHooks& UIElement::TouchHooks() {
  if (!touchHooks) touchHooks = std::make_unique<ElementTouchHooks>();
  return *touchHooks;
}

void UIElement::SetPaintingMode(bool value) {
  // Turning the mode on again keeps the existing painting object.
  if (value && !painting) painting = std::make_shared<ElementPainting>();
  if (!value) painting.reset();
}

void UIElement::Dispose() {
  // Set first; a click in progress checks this flag and stops calling listeners.
  disposed = true;
  touchHooks.reset();
  painting.reset();
  clickListeners.clear();
  gears.clear();
}

}  // namespace engine::ui
