// Reads the engine input system once a frame for the UI stage.
#include "engine/ui/EngineInputFeed.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIStage.h"

namespace engine::ui {

EngineInputFeed::EngineInputFeed() : lastScreen(Screen::Width(), Screen::Height()) {}

void EngineInputFeed::Pull(UIStage& stage) {
  const glm::ivec2 screen(Screen::Width(), Screen::Height());
  if (screen != lastScreen) {
    lastScreen = screen;
    stage.SetScreenSize(screen.x, screen.y);
  }
  World* world = World::CurrentOrNull();
  Input* input = world ? world->GetSystem<Input>() : nullptr;
  if (!input) return;
  // The engine counts pixels from the lower left, the UI from the upper left.
  const float height = float(screen.y);
  auto toStage = [height](glm::vec2 p) { return glm::vec2(p.x, height - p.y); };
  for (const Touch& touch : input->Touches()) {
    // A finger that rests tells the stage nothing new.
    if (touch.phase != TouchPhase::Stationary) stage.OnTouch(touch.fingerId, toStage(touch.position), touch.phase);
  }
  const glm::vec2 mouse = input->MousePosition();
  if (mouse != lastMouse) {
    lastMouse = mouse;
    if (input->TouchCount() == 0) stage.OnMouseMove(toStage(mouse));
  }
  if (!input->AnyKeyDown()) return;
  for (int code = 1; code < 128; ++code) {
    if (input->GetKeyDown(static_cast<engine::KeyCode>(code))) stage.OnKeyDown(code);
  }
}

}  // namespace engine::ui
