// A scripted hand for the showcase's first seconds: one finger pushes the
// joystick, another drags the gem onto its target, through the UI stage's
// touch input as real fingers do. Its touch ids are kept apart from the
// mouse's, so a player can take over at any time.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UIElement.h"

namespace huebox {

class ShowcaseDemoHand {
 public:
  struct Stroke {
    int touchId;
    float begin, end;  // seconds
    const engine::ui::UIElement* from;
    glm::vec2 fromOffset;  // from the element's centre, logical units
    const engine::ui::UIElement* to;
    glm::vec2 toOffset;
    float release;  // when the finger lifts
  };
  void Add(const Stroke& stroke) { strokes.push_back({stroke}); }
  // Plays what falls between the last call and time.
  void Advance(float time);
  bool Done() const;

 private:
  struct Playing {
    Stroke stroke;
    bool began = false, ended = false;
  };
  glm::vec2 ScreenPoint(const engine::ui::UIElement* e, glm::vec2 offset) const;
  std::vector<Playing> strokes;
};

}  // namespace huebox
