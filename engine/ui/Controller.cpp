/*
 * Keeps the selected page of a component and spreads each change. Selection by name is turned into
 * an index and goes through SetSelectedIndex, which updates the state first, then informs the
 * owner, then the listeners.
 */
#include "engine/ui/Controller.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/UIComponent.h"

namespace engine::ui {

Controller::Controller(std::string name, std::vector<std::string> pages)
    : name(std::move(name)), pages(std::move(pages)) {
  // The parameter of the same name has been moved from, so the member must be tested through this.
  if (this->pages.empty()) selectedIndex = -1;
}

int Controller::PageIndex(const std::string& page) const {
  for (int i = 0; i < PageCount(); ++i) {
    if (pages[i] == page) return i;
  }
  return -1;
}

const std::string& Controller::PageName(int index) const {
  static const std::string kNone;
  return index >= 0 && index < PageCount() ? pages[index] : kNone;
}

const std::string& Controller::SelectedPage() const { return PageName(selectedIndex); }

void Controller::SetSelectedIndex(int index) {
  if (index < 0 || index >= PageCount()) {
    Debug::LogWarning(
        fmt::format("UI controller '{}': page {} is out of range (it has {} pages)", name, index, PageCount()));
    return;
  }
  if (index == selectedIndex) return;
  previousIndex = selectedIndex;
  selectedIndex = index;
  if (owner) owner->OnControllerChanged(*this);
  // Iterating over a copy lets a listener add or remove listeners without invalidating the loop;
  // one removed during the change is still called this time.
  const auto snapshot = listeners;
  for (const auto& [id, listener] : snapshot) {
    if (listener) listener(*this);
  }
}

void Controller::SetSelectedPage(const std::string& page) {
  const int index = PageIndex(page);
  if (index < 0) {
    Debug::LogWarning(fmt::format("UI controller '{}': no page named '{}'", name, page));
    return;
  }
  SetSelectedIndex(index);
}

int Controller::AddChangeListener(std::function<void(Controller&)> listener) {
  const int id = nextListenerId++;
  listeners.emplace_back(id, std::move(listener));
  return id;
}

void Controller::RemoveChangeListener(int id) {
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine::ui
