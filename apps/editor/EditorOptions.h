// huebox-editor's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace huebox {

struct EditorOptions {
  enum class Task { Edit, Check, Resave, Winnable };
  Task task = Task::Edit;
  bool help = false;
  std::vector<std::string> files;  // the stage to open, or the stages to check, resave or play
  std::optional<glm::ivec2> size;  // for stage files whose names do not say it
  bool dark = false;
  int attempts = 5;
  std::optional<std::string> game;
  std::optional<std::string> assets;
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  std::optional<std::string> picture;  // a PNG imported onto the grid at the start
  std::optional<long long> frames;
  std::optional<glm::ivec2> select;  // a cell selected at the start
  bool headless = false;
};

struct EditorParse {
  EditorOptions options;
  std::string error;  // empty when the command line is valid
};

EditorParse ParseEditorOptions(const std::vector<std::string>& args);
std::string EditorUsage();

}  // namespace huebox
