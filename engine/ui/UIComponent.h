// A container element: children (by index and by name), controllers and
// transitions, as a package component describes them. Package bindings derive
// from it (or from its button, list and progress-bar kinds) and fill their
// members in OnConstructed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Controller.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

class UIComponent : public UIElement {
 public:
  UIComponent() = default;

  // --- children ---
  void AddChild(UIElementPtr child);
  void AddChildAt(UIElementPtr child, int index);
  // Detaches without disposing; the caller may keep or reuse the child.
  void RemoveChild(UIElement* child);
  void RemoveChildren();
  int NumChildren() const { return int(children.size()); }
  // Null (with a warning) for an index outside the children.
  UIElement* GetChildAt(int index) const;
  // The first direct child with that name, or null.
  UIElement* GetChild(const std::string& childName) const;
  template <class T>
  T* GetChildAs(const std::string& childName) const {
    return dynamic_cast<T*>(GetChild(childName));
  }
  int GetChildIndex(const UIElement* child) const;
  const std::vector<UIElementPtr>& Children() const { return children; }
  UIElementPtr ShareChild(const UIElement* child) const;
  // Orders the children by their sorting order, keeping the order of equals.
  void SortChildrenByOrder();

  // --- controllers ---
  void AddController(std::shared_ptr<Controller> controller);
  Controller* GetController(const std::string& controllerName) const;
  Controller* GetControllerAt(int index) const;
  int NumControllers() const { return int(controllers.size()); }

  // --- transitions ---
  void AddTransition(TransitionPtr transition);
  Transition* GetTransition(const std::string& transitionName) const;
  Transition* GetTransitionAt(int index) const;
  int NumTransitions() const { return int(transitions.size()); }

  // The view size: screens set it to the logical screen's size.
  void SetViewWidth(float w) { SetSize(w, Height()); }
  void SetViewHeight(float h) { SetSize(Width(), h); }

  // Children outside the component's rectangle are cut off.
  bool ClipChildren() const { return clipChildren; }
  void SetClipChildren(bool value) { clipChildren = value; }
  // An opaque component catches touches on its whole rectangle.
  bool Opaque() const { return opaque; }
  void SetOpaque(bool value) { opaque = value; }

  // Transform from the children's space to this element's own space (a
  // scrolled list moves its children by the scroll offset).
  virtual Affine ChildOffset() const { return Affine{}; }

  // Called once the package has built the component and all its content.
  virtual void OnConstructed() {}
  // Called by a controller of this component when its page changed.
  virtual void OnControllerChanged(const Controller& controller);

  UIElement* HitTest(glm::vec2 local) override;
  bool MayBeHit() const override { return true; }
  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;
  void Dispose() override;

 protected:
  std::vector<UIElementPtr> children;

 private:
  std::vector<std::shared_ptr<Controller>> controllers;
  std::vector<TransitionPtr> transitions;
  bool clipChildren = false;
  bool opaque = false;
};

using UIComponentPtr = std::shared_ptr<UIComponent>;

}  // namespace engine::ui
