// An enemy's patrol as the level bot predicts it: from its start cell g along
// its axis to g + FirstOffset, back to g, to g + SecondOffset, back to g, each
// leg |offset| / Speed seconds, repeating. The "phase" is the time into one
// round; the bot learns it by watching the enemy and then knows where the
// enemy will be at any later time.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/level/SharedTypes.h"

namespace huebox {

// A closed time interval in seconds.
struct TimeSpan {
  float from = 0.0f;
  float to = 0.0f;
};

struct PatrolPath {
  glm::ivec2 start{0, 0};
  MoveDirections axis = MoveDirections::NONE;
  int firstOffset = 0;
  int secondOffset = 0;
  float speed = 0.0f;

  // False for an enemy that stands still (no axis, no speed or no legs).
  bool Moves() const;
  // Seconds for one round; 0 when it does not move.
  float Period() const;
  // The coordinate along the axis (x for LEFT_RIGHT, y for UP_DOWN) at a phase.
  float Coordinate(float phase) const;
  glm::vec2 Position(float phase) const;
  // The start coordinate on the axis and the fixed coordinate across it.
  float Home() const;
  float Across() const;
  // The lowest and highest coordinate the patrol reaches along its axis.
  float Low() const;
  float High() const;

  // Every phase at which the enemy stands at `coordinate` while moving the
  // way `heading` says (+1 up the axis, -1 down it, 0 either way). An enemy
  // seen once may be on several legs; watching it a while narrows them down.
  std::vector<float> PhasesAt(float coordinate, int heading) const;

  // The times in [from, to] (seconds after the moment of `phase`) during which
  // the enemy's coordinate lies closer than `radius` to `coordinate`.
  void TimesNear(float phase, float coordinate, float radius, float from, float to,
                 std::vector<TimeSpan>& out) const;
};

}  // namespace huebox
