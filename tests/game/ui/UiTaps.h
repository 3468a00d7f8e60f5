// A finger on the UI: the screen point of an element and a tap on it through
// the engine's input, as both UI fixtures drive their screens.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/ui/UIStage.h"
#include "tests/support/TestWorld.h"

namespace ui_testing {

// The element's centre in the engine's screen pixels (y up), as a finger sees it.
inline glm::vec2 EnginePoint(engine::ui::UIStage& stage, const engine::ui::UIElement& e) {
  const glm::vec2 screen = e.LocalToGlobal(e.Size() * 0.5f) * stage.ContentScale();
  return {screen.x, float(stage.ScreenHeight()) - screen.y};
}

// Down and up on the element, then frames until the tap animation is over.
inline void Tap(testing_support::TestWorld& t, engine::ui::UIStage& stage, const engine::ui::UIElement* e,
                int framesAfter) {
  ASSERT_TRUE(e);
  auto& input = engine::Input::Current();
  const glm::vec2 p = EnginePoint(stage, *e);
  input.TouchDown(0, p);
  t.Step();
  input.TouchUp(0, p);
  t.Step(framesAfter);
}

}  // namespace ui_testing
