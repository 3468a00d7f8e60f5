#include "engine/ui/UIConfig.h"

namespace engine::ui {
namespace {
std::string& Font() {
  static std::string font = "WenQuanYi Micro Hei";
  return font;
}
}  // namespace

const std::string& UIConfig::DefaultFont() { return Font(); }
void UIConfig::SetDefaultFont(std::string family) { Font() = std::move(family); }

}  // namespace engine::ui
