// The one way stages are written: every field of every entry, in a fixed
// order, two-space indents, speeds to two decimals and a closing newline, so
// that a stage read and written again is the same file, byte for byte, and
// the diff of an edited stage shows only what was edited.
#pragma once

#include <filesystem>
#include <string>

#include "game/level/StageConfig.h"

namespace huebox {

// Speeds are kept to two decimals, as the writer stores them.
float CanonicalSpeed(float speed);
std::string WriteStage(const StageConfig& stage);
// Writes text to path through a temporary file in the same folder and a
// rename, so that a reader sees the old file or the new one, never half of
// one. False, with the reason in *error, when it cannot.
bool SaveFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error);

}  // namespace huebox
