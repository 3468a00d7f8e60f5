// The editor's keys:
//   arrows            move the selection
//   M, O, N (Delete)  the selected cell holds a monster, an obstacle, nothing
//   L                 light source on or off
//   H, V, S           patrol along the row, along the column, stand still
//   1 / 2, 3 / 4      first / second patrol leg one cell shorter / longer
//   5 / 6             patrol speed 0.25 slower / faster
//   Ctrl+Z, Ctrl+Y    undo, redo (also Ctrl+Shift+Z)
//   Ctrl+S, Ctrl+O, Ctrl+N   save, load, new
//   P, Shift+P        play-test lit, dark
//   B, Shift+B        the level bot plays it, lit or dark
#pragma once

#include "engine/input/Input.h"
#include "game/editor/CellProfile.h"

namespace huebox {

class EditorLaunch;

// A monster that patrols along axis; a patrol that went nowhere gets legs of
// two cells each way at two cells a second.
void StartPatrol(CellProfile& profile, MoveDirections axis);
void HandleEditorShortcuts(EditorLaunch& editor, const engine::Input& input);

}  // namespace huebox
