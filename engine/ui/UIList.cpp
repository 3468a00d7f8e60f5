/*
 * Shows a long list with item objects for the rows in its window only. Changes of count, spacing,
 * size and scroll position all end in Layout, which moves items that left the window from the live
 * map to the spare pool and fills new places from that pool, or with newly built items when it is
 * empty. Items get their content from the renderer callback, and clicks come in through
 * OnItemClicked, which selects first and tells the listeners afterwards.
 */
#include "engine/ui/UIList.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

UIList::UIList() {
  SetClipChildren(true);
  SetOpaque(true);
}

void UIList::SetDefaultItem(std::string url, std::shared_ptr<UIPackage> package) {
  defaultItem = std::move(url);
  defaultPackage = std::move(package);
  for (auto& [index, item] : live) item->Dispose();
  live.clear();
  spare.clear();
  RemoveChildren();
  itemSize = {0, 0};
  // The pools are empty by now, so Acquire builds a new item. It is measured and then kept as a
  // spare for Layout to use. If none can be built, itemSize stays zero and Layout places nothing.
  if (auto probe = Acquire()) {
    itemSize = probe->Size();
    spare.push_back(probe);
  }
  Layout(true);
}

void UIList::SetLayout(int columnCount, float columnGapValue, float lineGapValue) {
  columns = std::max(1, columnCount);
  columnGap = columnGapValue;
  lineGap = lineGapValue;
  Layout(false);
}

void UIList::SetNumItems(int count) {
  numItems = std::max(0, count);
  if (selectedIndex >= numItems) selectedIndex = -1;
  Layout(true);
}

void UIList::RefreshVirtualList() { Layout(true); }

void UIList::SetSelectedIndex(int index) {
  if (index < -1 || index >= numItems) {
    Debug::LogWarning(fmt::format("UI list '{}': no item {} to select (it has {})", Name(), index, numItems));
    return;
  }
  selectedIndex = index;
  for (auto& [i, item] : live) ApplySelection(i, item.get());
}

void UIList::ApplySelection(int index, UIElement* item) {
  if (auto* button = dynamic_cast<UIButton*>(item)) button->SetSelected(index == selectedIndex);
}

int UIList::AddClickItemListener(std::function<void(UIElement*)> listener) {
  const int id = nextListenerId++;
  clickListeners.emplace_back(id, std::move(listener));
  return id;
}

void UIList::RemoveClickItemListener(int id) {
  std::erase_if(clickListeners, [id](const auto& entry) { return entry.first == id; });
}

float UIList::MaxScrollY() const {
  if (numItems == 0 || itemSize.y <= 0) return 0.0f;
  // Rounds up to whole rows: 10 items in 3 columns make 4 rows. With items 50 high and a gap of 10
  // the content is 4 * 50 + 3 * 10 = 230, so a list 100 high scrolls up to 130.
  const int rows = (numItems + columns - 1) / columns;
  const float content = float(rows) * itemSize.y + float(rows - 1) * lineGap;
  return std::max(0.0f, content - Height());
}

void UIList::SetScrollY(float value) {
  const float next = std::clamp(value, 0.0f, MaxScrollY());
  if (next == scrollY) return;
  scrollY = next;
  Layout(false);
}

int UIList::ItemIndex(const UIElement* item) const {
  for (const auto& [index, live_item] : live) {
    if (live_item.get() == item) return index;
  }
  return -1;
}

UIElement* UIList::ItemAt(int index) const {
  const auto it = live.find(index);
  return it == live.end() ? nullptr : it->second.get();
}

void UIList::OnItemClicked(UIElement* item) {
  const int index = ItemIndex(item);
  if (index < 0) return;
  selectedIndex = index;
  for (auto& [i, other] : live) ApplySelection(i, other.get());
  // A listener may drop the last reference to the list, or add and remove listeners, so the list
  // is held and a copy of the listeners is walked. A disposed list stops the round.
  const auto keepAlive = shared_from_this();
  const auto snapshot = clickListeners;
  for (const auto& [id, listener] : snapshot) {
    if (IsDisposed()) return;
    if (listener) listener(item);
  }
}

UIElementPtr UIList::Acquire() {
  if (!spare.empty()) {
    auto item = spare.back();
    spare.pop_back();
    return item;
  }
  if (defaultItem.empty()) return nullptr;
  std::string packageName, itemName = defaultItem;
  const bool hasPackage = UIPackage::ParseURL(defaultItem, packageName, itemName);
  UIComponentPtr item = defaultPackage && (!hasPackage || packageName == defaultPackage->Name())
                            ? defaultPackage->CreateObject(itemName)
                            : UIPackage::CreateObjectFromURL(defaultItem);
  if (auto* button = dynamic_cast<UIButton*>(item.get())) {
    // Selection is the list's business: items do not toggle themselves.
    if (button->Mode() == ButtonMode::Check) button->SetMode(ButtonMode::Common);
  }
  return item;
}

void UIList::Layout(bool renderAll) {
  if (itemSize.x <= 0 || itemSize.y <= 0) {
    if (numItems > 0 && defaultItem.empty()) {
      Debug::LogWarning(fmt::format("UI list '{}': {} items but no item component", Name(), numItems));
    }
    return;
  }
  // The count or height may have shrunk since the last scroll, so the position is limited again
  // before rows are worked out from it.
  scrollY = std::clamp(scrollY, 0.0f, MaxScrollY());
  const float rowStep = itemSize.y + lineGap;
  // With a row step of 60, a height of 100 and scrollY 130, rows 2 to 3 are in view; in 3 columns
  // that is items 6 to 11, or 6 to 9 when there are only 10.
  const int firstRow = std::max(0, int(std::floor(scrollY / rowStep)));
  const int lastRow = int(std::floor((scrollY + Height()) / rowStep));
  const int first = firstRow * columns;
  const int last = std::min(numItems - 1, (lastRow + 1) * columns - 1);

  // Hand back items that left the window.
  for (auto it = live.begin(); it != live.end();) {
    // Done before the loop that fills the window, so that items leaving at one end can be reused
    // at the other.
    if (it->first < first || it->first > last) {
      RemoveChild(it->second.get());
      spare.push_back(it->second);
      it = live.erase(it);
    } else {
      ++it;
    }
  }
  for (int index = first; index <= last; ++index) {
    bool fresh = false;
    auto it = live.find(index);
    if (it == live.end()) {
      auto item = Acquire();
      if (!item) return;
      AddChild(item);
      it = live.emplace(index, item).first;
      fresh = true;
    }
    UIElement* item = it->second.get();
    const int row = index / columns, col = index % columns;
    item->SetXY(float(col) * (itemSize.x + columnGap), float(row) * rowStep);
    // A reused item still shows its former index, so a fresh one needs rendering even while
    // scrolling; items that stayed are rendered again only on request.
    if (fresh || renderAll) {
      ApplySelection(index, item);
      if (itemRenderer) itemRenderer(index, item);
    }
  }
}

void UIList::Dispose() {
  // Spare items are not children of the list, so they are disposed here.
  for (auto& item : spare) item->Dispose();
  spare.clear();
  live.clear();
  clickListeners.clear();
  itemRenderer = nullptr;
  UIComponent::Dispose();
}

}  // namespace engine::ui
