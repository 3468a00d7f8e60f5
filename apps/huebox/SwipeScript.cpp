/*
 * Turns a comma-separated list of directions into swipes and plays them into the running game.
 * Parse builds the list or gives a reason for refusing it; AfterFrame is then called once a frame,
 * counts how long the cube has rested and queues the next swipe when the count is reached. The
 * count and the position in the list persist between calls, so a skipped or doubled call shifts
 * the timing.
 */
#include "apps/huebox/SwipeScript.h"

#include <sstream>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/app/GameScene.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerActor.h"

namespace huebox {

namespace {
// Frames the cube must stand still before the next swipe: long enough for a
// closed trail's claims and for the first frames of a new attempt.
constexpr int kRestFrames = 20;
constexpr int kSwipeFrames = 6;
}  // namespace

std::optional<SwipeScript> SwipeScript::Parse(const std::string& text, std::string* error) {
  SwipeScript script;
  std::stringstream in(text);
  std::string word;
  // Words are matched exactly: "left, up" fails on the space and "left,,up" on the empty word,
  // while a trailing comma adds no word.
  while (std::getline(in, word, ',')) {
    if (word == "left") {
      script.swipes.push_back(Swipe::Left);
    } else if (word == "right") {
      script.swipes.push_back(Swipe::Right);
    } else if (word == "up") {
      script.swipes.push_back(Swipe::Up);
    } else if (word == "down") {
      script.swipes.push_back(Swipe::Down);
    } else {
      if (error) *error = "--swipes takes left, right, up and down, separated by commas, not '" + word + "'";
      return std::nullopt;
    }
  }
  if (script.swipes.empty()) {
    if (error) *error = "--swipes needs at least one direction";
    return std::nullopt;
  }
  return script;
}

void SwipeScript::AfterFrame(engine::World& world) {
  if (Done()) return;
  auto* scene = world.FindObjectOfType<huebox::GameScene>();
  huebox::LevelController* level = scene ? scene->Controller() : nullptr;
  huebox::PlayerActor* cube = level ? level->ControlPlayer.Get() : nullptr;
  const engine::Rigidbody* body = cube ? cube->PhysicsBody() : nullptr;
  const bool resting = body && !cube->IsInputDisabled && glm::length(body->Velocity()) < 0.01f;
  // One moving or input-disabled frame, or a missing scene or cube, starts the count again.
  restingFrames = resting ? restingFrames + 1 : 0;
  if (restingFrames < kRestFrames) return;
  restingFrames = 0;
  const float w = float(std::max(1, engine::Screen::Width()));
  const float h = float(std::max(1, engine::Screen::Height()));
  const glm::vec2 from{w * 0.5f, h * 0.5f};
  // A quarter of the width serves both axes: at 1280x720, Left runs from (640,360) to (320,360)
  // and Up to (640,680).
  const float reach = w * 0.25f;
  glm::vec2 to = from;
  switch (swipes[next++]) {
    case Swipe::Left: to.x -= reach; break;
    case Swipe::Right: to.x += reach; break;
    case Swipe::Up: to.y += reach; break;  // screen y grows upwards
    case Swipe::Down: to.y -= reach; break;
  }
  engine::Input::Current().QueueSwipe(engine::Input::kMouseTouchId, from, to, kSwipeFrames);
}

}  // namespace huebox
