// Reads the engine input system once a frame for the UI stage.
#include "engine/ui/EngineInputFeed.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIStage.h"

namespace engine::ui {
namespace {

std::optional<ui::TouchPhase> ToUi(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return ui::TouchPhase::Began;
    case engine::TouchPhase::Moved: return ui::TouchPhase::Moved;
    case engine::TouchPhase::Ended: return ui::TouchPhase::Ended;
    case engine::TouchPhase::Canceled: return ui::TouchPhase::Cancelled;
    case engine::TouchPhase::Stationary: break;
  }
  return std::nullopt;
}

}  // namespace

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
    if (auto phase = ToUi(touch.phase)) stage.OnTouch(touch.fingerId, toStage(touch.position), *phase);
  }
  const glm::vec2 mouse = input->MousePosition();
  if (mouse != lastMouse) {
    lastMouse = mouse;
    if (input->TouchCount() == 0) stage.OnMouseMove(toStage(mouse));
  }
  for (int code = 1; code < 128; ++code) {
    if (input->GetKeyDown(static_cast<engine::KeyCode>(code))) stage.OnKeyDown(code);
  }
}

}  // namespace engine::ui
