// The cube's motion as the level bot's planner counts it: the walk over
// claimed ground at the walking speed, and on a trail a speed that rises
// linearly to its top, from the swipe's latency on.
#pragma once

#include "game/bot/Plan.h"
#include "game/bot/PlannerSettings.h"

namespace huebox {

class CubeMotion {
 public:
  explicit CubeMotion(const PlannerSettings& settings);

  // The speed after `seconds` on a trail.
  float SpeedAfter(float seconds) const;
  // Seconds to cover `distance` cells from the moment a trail opens.
  float TrailDistanceTime(float distance) const;
  RouteTimes Times(const Plan& plan) const;
  // Seconds from the trail opening to the end of a route that is a launch
  // cell, a trail and `post` cells after it: Times() of that route, worked
  // out without building it.
  float AfterOpen(int trailLength, bool endsAtWall, int post) const;

 private:
  PlannerSettings settings;
};

}  // namespace huebox
