// Marks an object for the editor's overlay, which draws a solid square of
// `color` over the object's position and scale (the selected cell, the cells
// of a selected monster's patrol, cells that break a rule).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace huebox {

class DebugCellColor : public engine::Component {
 public:
  engine::Color color{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace huebox
