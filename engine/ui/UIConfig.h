// Toolkit-wide settings: the default font family of text fields that name none.
#pragma once

#include <string>

namespace engine::ui {

class UIConfig {
 public:
  static const std::string& DefaultFont();
  // A family the machine lacks falls back to the face that covers all the game's languages.
  static void SetDefaultFont(std::string family);
};

}  // namespace engine::ui
