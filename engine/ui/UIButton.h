// A button: a component that takes presses, shows them through its "button"
// controller (pages "up", "down", "selected"; any it lacks are skipped), and
// can keep a selected state, toggling on each click (check mode, for switches)
// or being chosen among its siblings through a controller of its parent
// (radio mode, for tabs). Its title is the text of the child "title" and its
// icon the picture of the child "icon".
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UIComponent.h"

namespace engine::ui {

enum class ButtonMode { Common, Check, Radio };

class UIButton : public UIComponent {
 public:
  UIButton();

  ButtonMode Mode() const { return mode; }
  void SetMode(ButtonMode value) { mode = value; }

  bool Selected() const { return selected; }
  // Sets the state without telling the change listeners.
  void SetSelected(bool value);

  std::string Title() const;
  void SetTitle(const std::string& text);
  std::string Icon() const;
  void SetIcon(const std::string& url);

  // Told after a click changed the selected state (check and radio modes).
  int AddChangeListener(std::function<void(UIButton&)> listener);
  void RemoveChangeListener(int id);

  // Radio buttons select a page of a controller of their parent.
  void SetRelatedController(std::string controllerName, int page) {
    relatedController = std::move(controllerName);
    relatedPage = page;
  }
  void OnRelatedControllerChanged(const Controller& controller);

  // The sound the stage plays on a click, and its volume factor.
  const std::string& Sound() const { return sound; }
  void SetSound(std::string name, float volume = 1.0f) {
    sound = std::move(name);
    soundVolume = volume;
  }
  float SoundVolumeScale() const { return soundVolume; }

  // Pointer state, from the stage.
  void SetPressed(bool down);
  bool Pressed() const { return pressed; }

  // Shows the pointer and selected state on the "button" controller.
  void RefreshState();

  void FireClick() override;

 private:
  ButtonMode mode = ButtonMode::Common;
  bool selected = false;
  bool pressed = false;
  std::string relatedController;
  int relatedPage = -1;
  std::string sound;
  float soundVolume = 1.0f;
  std::vector<std::pair<int, std::function<void(UIButton&)>>> changeListeners;
  int nextListenerId = 1;
};

}  // namespace engine::ui
