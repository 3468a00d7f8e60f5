// The web page has no installed fonts: its one face is preloaded with the
// content at kBundledFontFile (see cmake/WebPage.cmake).
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/ui/SystemFonts.h"

namespace engine::ui {
namespace {

constexpr const char* kBundledFontFile = "/fonts/wqy-microhei.ttc";
constexpr const char* kBundledFamily = "WenQuanYi Micro Hei";

std::optional<FontFace> BundledFace() {
  std::error_code error;
  if (!std::filesystem::exists(kBundledFontFile, error)) return std::nullopt;
  return FontFace{kBundledFontFile, 0, kBundledFamily};
}

}  // namespace

std::optional<FontFace> FindInstalledFamily(const std::string& family) {
  std::string wanted = family;
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return wanted == "wenquanyi micro hei" ? BundledFace() : std::nullopt;
}

std::optional<FontFace> FindFaceForGameScripts() { return BundledFace(); }

}  // namespace engine::ui
#endif
