// Device services over SDL.
#include "engine/platform/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Haptics.h"

namespace engine {

bool Device::Vibrate() {
  Haptics* haptics = Haptics::Current();
  // Without a current Haptics object this is false, the same answer as a failed vibration.
  return haptics && haptics->Vibrate(Haptics::kShortVibration);
}

bool Device::IsOpenableUrl(const std::string& url) {
  // A scheme ("https:", "mailto:", "market:") and no spaces or control
  // characters; the link reaches the system's opener as one argument.
  if (url.empty() || std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return false;
  }
  const auto colon = url.find(':');
  // Something must stand on both sides of the first colon, so "https:" alone and ":x" are refused.
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
  // The empty check above makes url[0] valid; the cast matters because isalpha is undefined for
  // negative char values.
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  // Only the part before the colon is checked: "my_app:x" fails on the underscore.
  return std::all_of(url.begin(), url.begin() + std::ptrdiff_t(colon),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogWarning(fmt::format("Device::OpenURL: '{}' is not a link", url));
    return false;
  }
  // SDL returns 0 on success, which means the request was handed over, not that a page was shown.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogWarning(fmt::format("Device::OpenURL: the link could not be opened: {}", SDL_GetError()));
    return false;
  }
  return true;
}

void Device::Quit() { Application::Quit(); }

bool Device::RunInBackground() { return Application::RunInBackground(); }

void Device::SetRunInBackground(bool value) { Application::SetRunInBackground(value); }

}  // namespace engine
