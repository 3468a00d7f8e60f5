// Hands the engine's input of the frame to the UI stage: touches (the mouse
// is touch 0), the pointer's moves and the keys pressed this frame, in screen
// pixels with y down. It also follows the screen: when the render resolution
// changes, the stage (and so its content scaler) gets the new size. The stage
// runs it at the start of each frame, after the engine's input has advanced.
#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

class UIStage;

class EngineInputFeed {
 public:
  // Remembers the screen as it is, so only later changes are handed on (a
  // size set on the stage by hand stays until the screen really changes).
  EngineInputFeed();
  void Pull(UIStage& stage);

 private:
  glm::ivec2 lastScreen{0, 0};
  glm::vec2 lastMouse{-1.0f, -1.0f};
};

}  // namespace engine::ui
