#include "game/bot/CubeMotion.h"

#include <algorithm>
#include <cmath>

namespace huebox {

CubeMotion::CubeMotion(const PlannerSettings& settings) : settings(settings) {}

float CubeMotion::SpeedAfter(float seconds) const {
  const float t = settings.speedMaxTime > 0.0f ? std::clamp(seconds / settings.speedMaxTime, 0.0f, 1.0f) : 1.0f;
  return settings.walkSpeed + (settings.walkSpeed * settings.speedMaxMultiplier - settings.walkSpeed) * t;
}

// Seconds the cube needs to cover `distance` cells from the moment its trail
// opens: the speed rises linearly to its top over speedMaxTime.
float CubeMotion::TrailDistanceTime(float distance) const {
  const float v0 = settings.walkSpeed;
  const float top = v0 * settings.speedMaxMultiplier;
  const float rampTime = settings.speedMaxTime;
  const float a = rampTime > 0.0f ? (top - v0) / rampTime : 0.0f;
  if (a <= 0.0f) return distance / v0;
  const float rampDistance = v0 * rampTime + 0.5f * a * rampTime * rampTime;
  if (distance <= rampDistance) return (-v0 + std::sqrt(v0 * v0 + 2.0f * a * distance)) / a;
  return rampTime + (distance - rampDistance) / top;
}

RouteTimes CubeMotion::Times(const Plan& plan) const {
  RouteTimes t;
  const std::size_t n = plan.route.size();
  t.enter.assign(n, 0.0f);
  const float walk = settings.walkSpeed;
  const float start = settings.latency;
  if (plan.trailBegin < 0) {
    for (std::size_t i = 1; i < n; ++i) t.enter[i] = start + (float(i) - 0.5f) / walk;
    t.trailOpen = t.trailClose = t.end = start + float(n > 0 ? n - 1 : 0) / walk;
    return t;
  }
  const int begin = plan.trailBegin;
  const int end = plan.trailEnd;
  for (int i = 1; i < begin; ++i) t.enter[std::size_t(i)] = start + (float(i) - 0.5f) / walk;
  t.trailOpen = start + (float(begin) - 0.5f) / walk;
  for (int i = begin; i <= end && i < int(n); ++i) {
    t.enter[std::size_t(i)] = t.trailOpen + TrailDistanceTime(float(i - begin));
    if (i > begin && plan.DirectionAt(std::size_t(i)) != plan.DirectionAt(std::size_t(i - 1))) {
      t.fastestTurn = std::max(t.fastestTurn, SpeedAfter(TrailDistanceTime(float(i - begin) + 0.5f)));
    }
  }
  const int length = end - begin + 1;
  // Against a wall the trail closes when the cube's face meets it, just short of the cell edge.
  const float closeDistance = plan.trailEndsAtWall ? float(length) - 0.05f : float(length);
  t.trailClose = t.trailOpen + TrailDistanceTime(closeDistance);
  for (int i = end + 1; i < int(n); ++i) t.enter[std::size_t(i)] = t.trailClose + float(i - end - 1) / walk;
  t.end = end + 1 < int(n) ? t.trailClose + (float(int(n) - end - 2) + 0.5f) / walk : t.trailClose;
  return t;
}

// Seconds from the trail opening to the end of a route that is a launch cell,
// the trail and `post` cells after it: Times() of that route, worked out
// without building it.
float CubeMotion::AfterOpen(int trailLength, bool endsAtWall, int post) const {
  const float walk = settings.walkSpeed;
  const float trailOpen = settings.latency + (1.0f - 0.5f) / walk;
  const float closeDistance = endsAtWall ? float(trailLength) - 0.05f : float(trailLength);
  const float trailClose = trailOpen + TrailDistanceTime(closeDistance);
  const float end = post > 0 ? trailClose + (float(post - 1) + 0.5f) / walk : trailClose;
  return end - trailOpen;
}

}  // namespace huebox
