// The stage being edited: its grid size, its name and its description, with
// every edit undoable. The description keeps its entries in their order and
// keeps entries no cell can show (a draft may break the rules), so a stage
// loaded and saved unedited is the same file.
#pragma once

#include <string>
#include <vector>

#include "game/editor/CellProfile.h"
#include "game/level/StageConfig.h"
#include "game/level/stage/StageRules.h"
#include "game/level/stage/StageShape.h"

namespace huebox {

class StageDocument {
 public:
  StageDocument() = default;
  StageDocument(int width, int height, std::string name, StageConfig stage = {});

  int Width() const { return width; }
  int Height() const { return height; }
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const StageConfig& Stage() const { return stage; }
  // The shape the name promises when it names a shipped stage of this size;
  // otherwise any stage of this size.
  StageShape Shape() const;
  std::vector<StageProblem> Problems() const { return CheckStage(Shape(), stage); }

  // The first actor on the cell (monsters before obstacles), as the cell shows it.
  CellProfile ProfileAt(GridPosition cell) const;
  // One undo step each; false (and no step) when nothing changes. A profile
  // of the same kind edits the actor in place; another kind replaces it.
  bool SetProfile(GridPosition cell, const CellProfile& profile);
  bool ReplaceStage(StageConfig next);

  bool CanUndo() const { return !undo.empty(); }
  bool CanRedo() const { return !redo.empty(); }
  bool Undo();
  bool Redo();
  // Changed since it was loaded or last saved.
  bool Modified() const { return revision != savedRevision; }
  void MarkSaved() { savedRevision = revision; }

 private:
  struct Step {
    StageConfig stage;
    long revision;
  };
  void Commit(StageConfig next);

  int width = 13;
  int height = 13;
  std::string name = "Stage_New";
  StageConfig stage;
  std::vector<Step> undo, redo;
  long revision = 0;
  long nextRevision = 1;
  long savedRevision = 0;
};

}  // namespace huebox
