// What the game asks of the device: a short vibration (gamepad rumble where
// a gamepad is connected, otherwise nothing on a desktop), opening a link in
// the user's browser, quitting and running in the background.
#pragma once

#include <string>

namespace engine {

class Device {
 public:
  // The standard short vibration; false when nothing could vibrate.
  static bool Vibrate();
  // Hands a link to the system's opener; text that is not a link (no
  // scheme, spaces or control characters) is refused with a warning.
  static bool OpenURL(const std::string& url);
  static bool IsOpenableUrl(const std::string& url);
  static void Quit();
  static bool RunInBackground();
  static void SetRunInBackground(bool value);
};

}  // namespace engine
