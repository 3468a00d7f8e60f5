// Stage files on disk for the editor and the stage checks: a file read into
// a document (its grid size from the stage's name, or given), and a document
// written in the canonical form, atomically.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/editor/StageDocument.h"

namespace huebox {

// The stage's name from its file: "assets/StageConfigs/Stage_1313_7.json" -> "Stage_1313_7".
std::string StageNameOf(const std::filesystem::path& file);
// The grid size is the one given, else the one the file's name promises;
// nothing, with the reason, when there is neither or the file cannot be read.
std::optional<StageDocument> LoadStageFile(const std::filesystem::path& file, std::optional<glm::ivec2> size,
                                           std::string* error);
bool SaveStageFile(const std::filesystem::path& file, const StageConfig& stage, std::string* error);

}  // namespace huebox
