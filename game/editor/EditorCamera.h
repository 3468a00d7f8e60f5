// The editor's view of the grid: the game's tilted camera, drawn in the part
// of the screen left of the panel and moved back until the whole grid with a
// cell of margin fits in it.
#pragma once

#include "engine/render/Camera.h"

namespace Huebox {

// The share of the screen's width that the grid's view takes.
float GridViewShare(int screenWidth);
void FrameGridForEditor(engine::Camera& camera, int width, int height);

}  // namespace Huebox
