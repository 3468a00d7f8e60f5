/*
 * Turns a stage file into a document and a description back into a file. Loading settles the grid
 * size first, then reads and parses the text, and stops at the first failure with a message that
 * starts with the path; the error pointer may be null when loading.
 */
#include "game/editor/StageFiles.h"

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "game/level/stage/StageWriter.h"

namespace huebox {

std::string StageNameOf(const std::filesystem::path& file) { return file.stem().string(); }

std::optional<StageDocument> LoadStageFile(const std::filesystem::path& file, std::optional<glm::ivec2> size,
                                           std::string* error) {
  const std::string name = StageNameOf(file);
  // A given size wins without the name being looked at, so files with free names load too.
  if (!size) {
    const auto shape = StageShape::FromName(name);
    if (!shape) {
      if (error) *error = fmt::format("{}: the name does not say the grid size; give it with --size WxH", file.string());
      return std::nullopt;
    }
    size = glm::ivec2(shape->width, shape->height);
  }
  // The outer ring is not interior, so 3 x 3 is the smallest grid accepted, with one inner cell.
  if (size->x < 3 || size->y < 3) {
    if (error) *error = fmt::format("{}: a grid of {} x {} has no interior", file.string(), size->x, size->y);
    return std::nullopt;
  }
  const auto text = engine::ReadTextFile(file);
  if (!text) {
    if (error) *error = fmt::format("{}: cannot be read", file.string());
    return std::nullopt;
  }
  std::string problem;
  auto stage = StageConfig::Read(*text, &problem);
  if (!stage) {
    if (error) *error = fmt::format("{}: {}", file.string(), problem);
    return std::nullopt;
  }
  return StageDocument(size->x, size->y, name, std::move(*stage));
}

bool SaveStageFile(const std::filesystem::path& file, const StageConfig& stage, std::string* error) {
  return SaveFileAtomically(file, WriteStage(stage), error);
}

}  // namespace huebox
