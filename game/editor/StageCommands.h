// The editor's command-line work on stage files:
//   --check FILE...     every broken rule, named with its cell; exit 1 when any
//   --resave FILE...    each file loaded and written again in the canonical form
//   --winnable FILE...  the level bot plays each one headless; exit 1 when one is lost
// Every file's grid size comes from its name unless one is given.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace huebox {

struct StageCommandOptions {
  std::vector<std::filesystem::path> files;
  std::optional<glm::ivec2> size;
  bool dark = false;  // --winnable: played dark
  int attempts = 5;
  std::filesystem::path game;    // --winnable: the game executable
  std::filesystem::path assets;  // --winnable: the content it runs on
};

int CheckStageFiles(const StageCommandOptions& options, std::ostream& out, std::ostream& err);
int ResaveStageFiles(const StageCommandOptions& options, std::ostream& out, std::ostream& err);
int ProveStageFilesWinnable(const StageCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace huebox
