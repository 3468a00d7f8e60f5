#include "engine/ui/UIConfig.h"

#include "engine/core/World.h"

namespace engine::ui {
namespace {
// A scene of the world sets it.
struct ChosenFont final : WorldService {
  std::string family = "WenQuanYi Micro Hei";
};

std::string& Font() { return CurrentWorldService<ChosenFont>().family; }
}  // namespace

const std::string& UIConfig::DefaultFont() { return Font(); }
void UIConfig::SetDefaultFont(std::string family) { Font() = std::move(family); }

}  // namespace engine::ui
