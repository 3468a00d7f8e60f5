/*
 * Keeps a component's children, controllers and transitions and passes work down the element tree.
 * Paint takes the children from first to last, so later ones lie on top, and HitTest takes them
 * from last to first, so the topmost gets the touch. Both go through ChildOffset and then the
 * child's own placement. Children are held by shared pointers while parent is a plain back
 * pointer, so code that detaches a child clears it.
 */
#include "engine/ui/UIComponent.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIButton.h"

namespace engine::ui {

void UIComponent::AddChild(UIElementPtr child) { AddChildAt(std::move(child), NumChildren()); }

// Detaching comes before the clamp, because a move within the same component shortens the list:
// with three children, moving the first to index 3 leaves two, and the index becomes 2, the end.
// The by-value pointer keeps the child alive in between. Null or the component itself is ignored.
void UIComponent::AddChildAt(UIElementPtr child, int index) {
  if (!child || child.get() == this) return;
  if (child->parent) child->parent->RemoveChild(child.get());
  index = std::clamp(index, 0, NumChildren());
  child->parent = this;
  children.insert(children.begin() + index, std::move(child));
}

void UIComponent::RemoveChild(UIElement* child) {
  const auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children.end()) return;
  (*it)->parent = nullptr;
  children.erase(it);
}

void UIComponent::RemoveChildren() {
  for (auto& c : children) c->parent = nullptr;
  children.clear();
}

UIElement* UIComponent::GetChildAt(int index) const {
  if (index < 0 || index >= NumChildren()) {
    Debug::LogWarning(fmt::format("UI component '{}': no child at index {} (it has {})", Name(), index, NumChildren()));
    return nullptr;
  }
  return children[index].get();
}

UIElement* UIComponent::GetChild(const std::string& childName) const {
  for (const auto& c : children) {
    if (c->Name() == childName) return c.get();
  }
  return nullptr;
}

int UIComponent::GetChildIndex(const UIElement* child) const {
  for (int i = 0; i < NumChildren(); ++i) {
    if (children[i].get() == child) return i;
  }
  return -1;
}

UIElementPtr UIComponent::ShareChild(const UIElement* child) const {
  for (const auto& c : children) {
    if (c.get() == child) return c;
  }
  return nullptr;
}

void UIComponent::SortChildrenByOrder() {
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a->SortingOrder() < b->SortingOrder(); });
}

void UIComponent::AddController(std::shared_ptr<Controller> controller) {
  if (!controller) return;
  controller->SetOwner(this);
  controllers.push_back(std::move(controller));
}

Controller* UIComponent::GetController(const std::string& controllerName) const {
  for (const auto& c : controllers) {
    if (c->Name() == controllerName) return c.get();
  }
  return nullptr;
}

Controller* UIComponent::GetControllerAt(int index) const {
  return index >= 0 && index < NumControllers() ? controllers[index].get() : nullptr;
}

void UIComponent::AddTransition(TransitionPtr transition) {
  if (transition) transitions.push_back(std::move(transition));
}

Transition* UIComponent::GetTransition(const std::string& transitionName) const {
  for (const auto& t : transitions) {
    if (t->Name() == transitionName) return t.get();
  }
  return nullptr;
}

Transition* UIComponent::GetTransitionAt(int index) const {
  return index >= 0 && index < NumTransitions() ? transitions[index].get() : nullptr;
}

void UIComponent::OnControllerChanged(const Controller& controller) {
  // Only the children: this component's own gears follow its parent's
  // controllers, which may share a name with its own ("states").
  const auto snapshot = children;
  // The copy holds its own references, so a child or button that changes the list in response
  // cannot break the loop.
  for (const auto& child : snapshot) {
    child->ApplyController(controller);
    // Tab and radio buttons follow the page of the controller they belong to.
    if (auto* button = dynamic_cast<UIButton*>(child.get())) button->OnRelatedControllerChanged(controller);
  }
  const auto playing = transitions;
  for (const auto& t : playing) {
    // A transition already running starts over, after its previous callback has run.
    if (t->TriggerController() == controller.Name() && t->TriggerPage() == controller.SelectedIndex()) t->Play();
  }
}

UIElement* UIComponent::HitTest(glm::vec2 local) {
  if (!EffectiveVisible()) return nullptr;
  const bool inside = Rect{0, 0, Width(), Height()}.Contains(local);
  if (clipChildren && !inside) return nullptr;
  // With a ChildOffset that moves children by (0, -30), a touch at y = 10 becomes y = 40 among
  // them, and an unscaled child placed at y = 35 sees it at 5.
  const glm::vec2 inChildren = ChildOffset().Inverse().Apply(local);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    UIElement* child = it->get();
    // Hits nothing: its placement need not be worked out.
    if (!child->EffectiveVisible() || !child->MayBeHit()) continue;
    const glm::vec2 childLocal = child->LocalToParent().Inverse().Apply(inChildren);
    if (UIElement* hit = child->HitTest(childLocal)) return hit;
  }
  // Reached when no child took the touch. Unclipped children can be hit outside the rectangle, the
  // component itself cannot.
  if ((opaque || Touchable()) && inside) return this;
  return nullptr;
}

void UIComponent::Paint(PaintContext& ctx, const Affine& toScreen, float alpha) {
  const Rect savedClip = ctx.clip;
  if (clipChildren) {
    const glm::vec2 a = toScreen.Apply({0, 0});
    const glm::vec2 b = toScreen.Apply({Width(), Height()});
    // Mirroring swaps the corners: x running from 200 to 100 still gives a clip that starts at 100
    // and is 100 wide.
    const Rect own{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    ctx.clip = ctx.clip.Intersect(own);
  }
  const Affine childrenToScreen = toScreen * ChildOffset();
  const auto snapshot = children;
  for (const auto& child : snapshot) {
    if (!child->EffectiveVisible() || child->Alpha() <= 0.0f) continue;
    const Affine childToScreen = childrenToScreen * child->LocalToParent();
    // The alpha passed in already includes this component's own, so 0.5 here and 0.5 on the child
    // paint at 0.25.
    if (child->PaintingMode()) {
      PaintAsLayer(*child, ctx, childToScreen, alpha * child->Alpha());
    } else {
      child->Paint(ctx, childToScreen, alpha * child->Alpha());
    }
  }
  // Siblings painted next share ctx and must not inherit this clip.
  ctx.clip = savedClip;
}

void UIComponent::Dispose() {
  // Stopped without callbacks, so no completion runs while the component is being taken apart.
  for (auto& t : transitions) t->Stop(false, false);
  for (auto& c : children) {
    c->Dispose();
    // Others may still hold the child, and its plain pointer must not dangle.
    c->parent = nullptr;
  }
  children.clear();
  transitions.clear();
  controllers.clear();
  UIElement::Dispose();
}

}  // namespace engine::ui
