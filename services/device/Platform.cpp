// The vibration switch and the short vibration.
#include "services/device/Platform.h"

#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"

namespace TamberGameFramework {

bool Platform::VibrateEnabled() const { return engine::PlayerPrefs::GetInt(kVibrateKey, 1) > 0; }

void Platform::SetVibrateEnabled(bool value) { engine::PlayerPrefs::SetInt(kVibrateKey, value ? 1 : 0); }

void Platform::Vibrate() {
  // The switch is read on each call, so callers need no check of their own and a change applies
  // from the next vibration.
  if (!VibrateEnabled()) return;
  engine::Device::Vibrate();
}

}  // namespace TamberGameFramework
