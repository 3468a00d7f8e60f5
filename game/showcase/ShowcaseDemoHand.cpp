/*
 * Turns timed strokes into touches on the current UI stage. Each call of Advance takes a stroke at
 * most one step further, from Began through Moved to Ended, so it has to be called repeatedly with
 * a growing time. Positions are worked out afresh on each call, so both elements must stay alive
 * until their stroke has ended.
 */
#include "game/showcase/ShowcaseDemoHand.h"

#include <algorithm>

#include "engine/ui/UIStage.h"

namespace huebox {

glm::vec2 ShowcaseDemoHand::ScreenPoint(const engine::ui::UIElement* e, glm::vec2 offset) const {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  return e->LocalToGlobal(e->Size() * 0.5f + offset) * stage->ContentScale();
}

void ShowcaseDemoHand::Advance(float time) {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  if (!stage) return;
  for (Playing& p : strokes) {
    const Stroke& s = p.stroke;
    if (p.ended || time < s.begin) continue;
    const glm::vec2 from = ScreenPoint(s.from, s.fromOffset), to = ScreenPoint(s.to, s.toOffset);
    if (!p.began) {
      stage->OnTouch(s.touchId, from, engine::TouchPhase::Began);
      p.began = true;
      continue;
    }
    // With begin 1 and end 3, time 2 gives k = 0.5; the floor of 1e-3 prevents division by zero.
    const float k = std::clamp((time - s.begin) / std::max(1e-3f, s.end - s.begin), 0.0f, 1.0f);
    const glm::vec2 at = from + (to - from) * k;
    if (time >= s.release) {
      stage->OnTouch(s.touchId, at, engine::TouchPhase::Ended);
      p.ended = true;
    } else if (time <= s.end + 0.05f) {
      // From 0.05 s after the end until release, no touch is sent and the finger rests.
      stage->OnTouch(s.touchId, at, engine::TouchPhase::Moved);
    }
  }
}

bool ShowcaseDemoHand::Done() const {
  return std::all_of(strokes.begin(), strokes.end(), [](const Playing& p) { return p.ended; });
}

}  // namespace huebox
