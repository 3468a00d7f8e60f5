// Where the font files of the UI come from on this platform: the fonts the
// system has installed (desktop, through fontconfig) or the font shipped with
// the page's preloaded content (web).
#pragma once

#include <optional>
#include <string>

#include "engine/ui/FontLibrary.h"

namespace engine::ui {

// The face installed under exactly this family name (any letter case).
std::optional<FontFace> FindInstalledFamily(const std::string& family);
// A face that covers every script of the game's texts: Chinese, Latin with
// Polish and Spanish letters, and Cyrillic.
std::optional<FontFace> FindFaceForGameScripts();

}  // namespace engine::ui
