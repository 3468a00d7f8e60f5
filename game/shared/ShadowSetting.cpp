/*
 * Stores the shadow switch as an integer preference: a missing entry reads as on, zero or less as
 * off.
 */
#include "game/shared/ShadowSetting.h"

#include "engine/storage/PlayerPrefs.h"

namespace huebox::ShadowSetting {

bool Enabled() { return engine::PlayerPrefs::GetInt(kKey, 1) > 0; }

void SetEnabled(bool value) { engine::PlayerPrefs::SetInt(kKey, value ? 1 : 0); }

}  // namespace huebox::ShadowSetting
