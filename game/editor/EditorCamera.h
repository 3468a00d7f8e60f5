// The editor's view of the grid: the game's tilted camera, drawn in the part
// of the screen the panel leaves free and moved back until the whole grid with a
// cell of margin fits in it.
#pragma once

#include "engine/render/Camera.h"

namespace huebox {

void FrameGridForEditor(engine::Camera& camera, int width, int height);

}  // namespace huebox
