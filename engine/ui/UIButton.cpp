/*
 * Turns presses, clicks and controller changes into the button's pressed and selected flags, and
 * shows these as a page of its "button" controller. SetPressed and SetSelected act only on a real
 * change and then call RefreshState. FireClick runs a click in a fixed order: sound, selection
 * change, change listeners, the parent list, then the ordinary click listeners.
 */
#include "engine/ui/UIButton.h"

#include <vector>

#include "engine/ui/UIList.h"
#include "engine/ui/UILoader.h"
#include "engine/ui/UIStage.h"
#include "engine/ui/UIText.h"

namespace engine::ui {

UIButton::UIButton() { SetTouchable(true); }

void UIButton::SetSelected(bool value) {
  if (selected == value) return;
  selected = value;
  RefreshState();
}

// The lookup gives null both for a missing child and for one of another type, so the title reads
// as empty and SetTitle does nothing.
std::string UIButton::Title() const {
  if (auto* text = GetChildAs<UIText>("title")) return text->Text();
  return {};
}

void UIButton::SetTitle(const std::string& text) {
  if (auto* field = GetChildAs<UIText>("title")) field->SetText(text);
}

std::string UIButton::Icon() const {
  if (auto* loader = GetChildAs<UILoader>("icon")) return loader->URL();
  return {};
}

void UIButton::SetIcon(const std::string& url) {
  if (auto* loader = GetChildAs<UILoader>("icon")) loader->SetURL(url);
}

int UIButton::AddChangeListener(std::function<void(UIButton&)> listener) {
  const int id = nextListenerId++;
  changeListeners.emplace_back(id, std::move(listener));
  return id;
}

void UIButton::RemoveChangeListener(int id) {
  std::erase_if(changeListeners, [id](const auto& entry) { return entry.first == id; });
}

// Goes through SetSelected, so a page change made elsewhere updates the look without calling the
// change listeners.
void UIButton::OnRelatedControllerChanged(const Controller& controller) {
  if (relatedController.empty() || controller.Name() != relatedController) return;
  SetSelected(controller.SelectedIndex() == relatedPage);
}

void UIButton::SetPressed(bool down) {
  if (pressed == down) return;
  pressed = down;
  RefreshState();
}

void UIButton::RefreshState() {
  Controller* states = GetController("button");
  if (!states) return;
  static const std::vector<const char*> kUp = {"up"};
  static const std::vector<const char*> kDown = {"down", "up"};
  static const std::vector<const char*> kSelected = {"selected", "down", "up"};
  static const std::vector<const char*> kSelectedDown = {"selectedDown", "down", "selected", "up"};
  // Each list runs from the best page to the plainest, and the first one the controller has wins.
  // A button both selected and pressed, with only "up" and "down" pages, shows "down". If none
  // exist, the page stays as it is.
  const auto& candidates = pressed ? (selected ? kSelectedDown : kDown) : (selected ? kSelected : kUp);
  for (const char* page : candidates) {
    if (states->PageIndex(page) >= 0) {
      states->SetSelectedPage(page);
      return;
    }
  }
}

void UIButton::FireClick() {
  // Listeners may drop the last other reference to this button, which must outlive the rest of the
  // method.
  const auto keepAlive = shared_from_this();
  if (!Sound().empty()) {
    if (UIStage* stage = UIStage::Current()) stage->PlaySound(sound, soundVolume);
  }
  bool changed = false;
  if (mode == ButtonMode::Check) {
    SetSelected(!selected);
    changed = true;
  } else if (mode == ButtonMode::Radio && !selected) {
    // Selected before the parent's controller moves, so that when the page change comes back
    // through OnRelatedControllerChanged this button is already in the right state. The siblings
    // tied to other pages are deselected by that same route. Clicking a radio button that is
    // already selected changes nothing.
    SetSelected(true);
    changed = true;
    if (!relatedController.empty() && Parent()) {
      if (Controller* c = Parent()->GetController(relatedController)) c->SetSelectedIndex(relatedPage);
    }
  }
  if (changed) {
    // A copy, because a listener may add or remove listeners while the loop runs.
    const auto snapshot = changeListeners;
    for (const auto& [id, listener] : snapshot) {
      if (IsDisposed()) return;
      if (listener) listener(*this);
    }
  }
  if (auto* list = dynamic_cast<UIList*>(Parent())) list->OnItemClicked(this);
  if (!IsDisposed()) RunClickListeners();
}

}  // namespace engine::ui
