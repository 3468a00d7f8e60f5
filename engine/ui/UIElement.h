// The base of everything a UI package builds: a named rectangle with position,
// size, pivot, scale, rotation, alpha and visibility inside its parent
// component, click listeners, and "gears" that tie its visibility and
// properties to the pages of a controller of its parent.
//
// Coordinates are logical UI units (the design resolution), x right, y down;
// (x, y) is the top-left corner in the parent. Scale and rotation turn about
// the pivot, given as a fraction of the size.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ElementPainting.h"
#include "engine/ui/ElementTouchHooks.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class UIComponent;
class Controller;
class TextureStore;
class FontLibrary;
struct DrawList;

// Everything an element needs to paint itself into a draw list.
struct PaintContext {
  DrawList& list;
  TextureStore& textures;
  FontLibrary* fonts = nullptr;  // none when text cannot be drawn
  float pixelScale = 1.0f;       // screen pixels per logical unit
  Rect clip;                     // current clip, screen pixels
};

// Property values that a gear sets on one controller page.
struct PageProperties {
  std::optional<float> x, y, alpha, rotation;
  std::optional<glm::vec2> scale;
  std::optional<Color> color;
};

struct Gear {
  std::string controller;
  bool hasDisplay = false;
  std::vector<int> visiblePages;            // display gear: visible only on these pages
  std::map<int, PageProperties> pageProps;  // property gear: overrides per page
  PageProperties base;                      // values to restore on pages without overrides
};

class UIElement : public std::enable_shared_from_this<UIElement> {
 public:
  UIElement() = default;
  UIElement(const UIElement&) = delete;
  UIElement& operator=(const UIElement&) = delete;
  virtual ~UIElement() = default;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  // "ui://Package/Item" of the package item it was made from; empty for others.
  const std::string& ResourceURL() const { return resourceUrl; }
  void SetResourceURL(std::string url) { resourceUrl = std::move(url); }

  float X() const { return position.x; }
  float Y() const { return position.y; }
  glm::vec2 Position() const { return position; }
  void SetXY(float x, float y) { position = {x, y}; }
  void SetX(float x) { position.x = x; }
  void SetY(float y) { position.y = y; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  glm::vec2 Size() const { return size; }
  void SetSize(float width, float height);
  void SetWidth(float width) { SetSize(width, size.y); }
  void SetHeight(float height) { SetSize(size.x, height); }
  glm::vec2 Pivot() const { return pivot; }
  void SetPivot(glm::vec2 value) { pivot = value; }
  glm::vec2 Scale() const { return scale; }
  void SetScale(float sx, float sy) { scale = {sx, sy}; }
  float Rotation() const { return rotation; }
  void SetRotation(float degrees) { rotation = degrees; }
  float Alpha() const { return alpha; }
  void SetAlpha(float value) { alpha = value; }
  // Own visibility; a display gear can hide the element on top of it.
  bool Visible() const { return visible; }
  void SetVisible(bool value) { visible = value; }
  bool GearVisible() const { return gearVisible; }
  bool EffectiveVisible() const { return visible && gearVisible; }
  bool Touchable() const { return touchable; }
  void SetTouchable(bool value) { touchable = value; }
  // The tint of elements that have one (images, loaders, texts); others ignore it.
  virtual void SetColor(const Color& /*value*/) {}
  virtual Color GetColor() const { return Color::White(); }

  UIComponent* Parent() const { return parent; }
  // The order among the logical screen's panels; higher draws on top.
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrderValue(int value) { sortingOrder = value; }

  // Transform from this element's space to its parent's, and to the logical screen.
  Affine LocalToParent() const;
  Affine LocalToGlobalTransform() const;
  glm::vec2 LocalToGlobal(glm::vec2 local) const;
  glm::vec2 GlobalToLocal(glm::vec2 global) const;

  // Click listeners run when a press on the element is released over it.
  int AddClickListener(std::function<void()> listener);
  void RemoveClickListener(int id);
  void ClearClickListeners() { clickListeners.clear(); }
  bool HasClickListeners() const { return !clickListeners.empty(); }
  // Runs the element's reaction to a click (buttons toggle, lists select), then the listeners.
  virtual void FireClick();

  // Touch-begin, drag-end and drop listeners and the draggable flag (made on first use).
  ElementTouchHooks& TouchHooks();
  const ElementTouchHooks* FindTouchHooks() const { return touchHooks.get(); }
  bool Draggable() const { return touchHooks && touchHooks->draggable; }
  void SetDraggable(bool value) { TouchHooks().draggable = value; }
  bool HasDropListeners() const { return touchHooks && !touchHooks->drop.Empty(); }

  // Painting mode: drawn through a texture of its own that paint listeners may process.
  bool PaintingMode() const { return painting != nullptr; }
  void SetPaintingMode(bool value);
  const std::shared_ptr<ElementPainting>& Painting() const { return painting; }

  void AddGear(Gear gear) { gears.push_back(std::move(gear)); }
  const std::vector<Gear>& Gears() const { return gears; }
  // Applies the gears bound to this controller for its selected page.
  void ApplyController(const Controller& controller);

  // The topmost touchable element at a point in this element's space, or null.
  virtual UIElement* HitTest(glm::vec2 local);
  // False when HitTest answers null wherever the point is (an element that is
  // not touchable and holds no children), so a parent need not place the point in it.
  virtual bool MayBeHit() const { return touchable; }
  virtual void Paint(PaintContext& /*ctx*/, const Affine& /*toScreen*/, float /*alpha*/) {}

  // Releases everything the element holds; it is then inert.
  virtual void Dispose();
  bool IsDisposed() const { return disposed; }

 protected:
  virtual void OnSizeChanged() {}
  void RunClickListeners();

 private:
  friend class UIComponent;
  std::string name;
  std::string resourceUrl;
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.0f};
  glm::vec2 scale{1.0f};
  float rotation = 0.0f;
  float alpha = 1.0f;
  bool visible = true;
  bool gearVisible = true;
  bool touchable = false;
  bool disposed = false;
  int sortingOrder = 0;
  UIComponent* parent = nullptr;
  std::vector<std::pair<int, std::function<void()>>> clickListeners;
  int nextListenerId = 1;
  std::vector<Gear> gears;
  std::unique_ptr<ElementTouchHooks> touchHooks;
  std::shared_ptr<ElementPainting> painting;
};

using UIElementPtr = std::shared_ptr<UIElement>;

}  // namespace engine::ui
