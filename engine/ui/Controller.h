// A page switcher of a component: named pages and the selected one. Changing
// the page updates the gears of the component's children, plays the
// transitions that the package ties to the page, and tells the listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class UIComponent;

class Controller {
 public:
  Controller(std::string name, std::vector<std::string> pages);

  const std::string& Name() const { return name; }
  int PageCount() const { return int(pages.size()); }
  const std::vector<std::string>& Pages() const { return pages; }
  // -1 when there is no page of that name.
  int PageIndex(const std::string& page) const;
  const std::string& PageName(int index) const;

  int SelectedIndex() const { return selectedIndex; }
  int PreviousIndex() const { return previousIndex; }
  const std::string& SelectedPage() const;
  // An index outside the pages is refused with a warning; selecting the
  // current page again changes nothing and tells nobody.
  void SetSelectedIndex(int index);
  void SetSelectedPage(const std::string& page);

  int AddChangeListener(std::function<void(Controller&)> listener);
  void RemoveChangeListener(int id);

  UIComponent* Owner() const { return owner; }
  void SetOwner(UIComponent* value) { owner = value; }

 private:
  std::string name;
  std::vector<std::string> pages;
  int selectedIndex = 0;
  int previousIndex = -1;
  UIComponent* owner = nullptr;
  std::vector<std::pair<int, std::function<void(Controller&)>>> listeners;
  int nextListenerId = 1;
};

}  // namespace engine::ui
