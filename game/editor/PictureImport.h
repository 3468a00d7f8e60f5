// A picture onto the grid: every interior cell that the picture covers with
// an opaque pixel (outside the cube's start zone) becomes a standing monster,
// so that the monsters form the block whose tiles show the picture, as on
// the picture stages. One undoable edit.
#pragma once

#include "game/editor/EditorController.h"
#include "game/editor/StageDocument.h"

namespace huebox {

// The number of monsters the picture placed.
int ImportPicture(const EditorController& controller, StageDocument& document);

}  // namespace huebox
