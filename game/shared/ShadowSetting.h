// The player's shadow switch, kept in the preferences under "shadow_enabled2":
// on unless stored as 0. Start-up rewrites it from the device class; the
// settings screen may change it for the rest of the run.
#pragma once

namespace huebox::ShadowSetting {

inline constexpr const char* kKey = "shadow_enabled2";

bool Enabled();
void SetEnabled(bool value);

}  // namespace huebox::ShadowSetting
