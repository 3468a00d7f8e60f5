// A virtual list: a number of items laid out in rows of a given number of
// columns, made from one package component and filled by an item-renderer
// callback. Only the rows inside the list's rectangle (scrolled vertically by
// dragging) have item objects; items that scroll out are kept for reuse. A
// click on an item selects it (the item button shows "selected") and tells
// the item-click listeners.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/UIComponent.h"

namespace engine::ui {

class UIList : public UIComponent {
 public:
  UIList();

  using ItemRenderer = std::function<void(int index, UIElement* item)>;

  // The package component each item is made from ("ui://Pkg/Item" or a bare
  // name in the list's own package).
  const std::string& DefaultItem() const { return defaultItem; }
  void SetDefaultItem(std::string url, std::shared_ptr<class UIPackage> package = nullptr);
  void SetItemRenderer(ItemRenderer renderer) { itemRenderer = std::move(renderer); }

  int NumItems() const { return numItems; }
  // Sets the count and renders every visible item again.
  void SetNumItems(int count);
  // Renders the visible items again with the same count.
  void RefreshVirtualList();

  // -1 for none. Out-of-range indices are refused with a warning.
  int SelectedIndex() const { return selectedIndex; }
  void SetSelectedIndex(int index);

  int AddClickItemListener(std::function<void(UIElement* item)> listener);
  void RemoveClickItemListener(int id);

  int Columns() const { return columns; }
  void SetLayout(int columnCount, float columnGapValue, float lineGapValue);
  glm::vec2 ItemSize() const { return itemSize; }

  float ScrollY() const { return scrollY; }
  void SetScrollY(float value);
  float MaxScrollY() const;
  // The index the item object shows now, or -1.
  int ItemIndex(const UIElement* item) const;
  // The live item of an index, or null when it is scrolled out.
  UIElement* ItemAt(int index) const;

  void OnItemClicked(UIElement* item);
  Affine ChildOffset() const override { return Affine::Translate({0.0f, -scrollY}); }
  void Dispose() override;

 protected:
  void OnSizeChanged() override { Layout(false); }

 private:
  void Layout(bool renderAll);
  UIElementPtr Acquire();
  void ApplySelection(int index, UIElement* item);

  std::string defaultItem;
  std::shared_ptr<class UIPackage> defaultPackage;
  ItemRenderer itemRenderer;
  int numItems = 0;
  int selectedIndex = -1;
  int columns = 1;
  float columnGap = 0.0f;
  float lineGap = 0.0f;
  glm::vec2 itemSize{0.0f};
  float scrollY = 0.0f;
  std::map<int, UIElementPtr> live;  // index -> item
  std::vector<UIElementPtr> spare;
  std::vector<std::pair<int, std::function<void(UIElement*)>>> clickListeners;
  int nextListenerId = 1;
};

}  // namespace engine::ui
