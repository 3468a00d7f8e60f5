/*
 * Models a patrol as four straight legs, out and back to each of two offsets, and converts between
 * time, phase and coordinate on them. Coordinate, PhasesAt and TimesNear walk the list that Legs
 * builds, and each first handles an enemy that stands still, because Legs divides by the speed.
 * The path holds no clock, so the caller supplies the phase.
 */
#include "game/bot/PatrolPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace huebox {
namespace {

struct Leg {
  float from;      // coordinate at the leg's start
  float to;        // coordinate at its end
  float begin;     // phase at which it starts
  float duration;  // seconds; 0 for a leg of no length
};

// Needs a speed above zero. Home 5, offsets 2 and -3 and speed 2 give legs that begin at 0, 1, 2
// and 3.5 and last 1, 1, 1.5 and 1.5 seconds, a round of 5.
std::array<Leg, 4> Legs(const PatrolPath& path) {
  const float g = path.Home();
  const float first = std::abs(float(path.firstOffset)) / path.speed;
  const float second = std::abs(float(path.secondOffset)) / path.speed;
  const float a = g + float(path.firstOffset);
  const float b = g + float(path.secondOffset);
  return {{{g, a, 0.0f, first},
           {a, g, first, first},
           {g, b, 2.0f * first, second},
           {b, g, 2.0f * first + second, second}}};
}

// fmod keeps the sign of the phase: with a period of 5, -1 stays -1 and is then lifted to 4.
float Wrap(float phase, float period) {
  float p = std::fmod(phase, period);
  if (p < 0.0f) p += period;
  return p;
}

}  // namespace

bool PatrolPath::Moves() const {
  return axis != MoveDirections::NONE && speed > 0.0f && (firstOffset != 0 || secondOffset != 0);
}

float PatrolPath::Period() const {
  if (!Moves()) return 0.0f;
  return 2.0f * (std::abs(float(firstOffset)) + std::abs(float(secondOffset))) / speed;
}

float PatrolPath::Home() const { return axis == MoveDirections::UP_DOWN ? float(start.y) : float(start.x); }

float PatrolPath::Across() const { return axis == MoveDirections::UP_DOWN ? float(start.x) : float(start.y); }

// The 0 stands for home, which is on the path even when both offsets point the same way.
float PatrolPath::Low() const { return Home() + float(std::min({0, firstOffset, secondOffset})); }

float PatrolPath::High() const { return Home() + float(std::max({0, firstOffset, secondOffset})); }

float PatrolPath::Coordinate(float phase) const {
  if (!Moves()) return Home();
  const float p = Wrap(phase, Period());
  for (const Leg& leg : Legs(*this)) {
    // The legs are in time order, so the first one ending after p is the current one. Skipping
    // empty legs also avoids dividing by zero.
    if (leg.duration <= 0.0f || p >= leg.begin + leg.duration) continue;
    return leg.from + (leg.to - leg.from) * ((p - leg.begin) / leg.duration);
  }
  // Reached when rounding puts p at the end of the last leg, where the enemy is home.
  return Home();
}

glm::vec2 PatrolPath::Position(float phase) const {
  const float along = Coordinate(phase);
  return axis == MoveDirections::UP_DOWN ? glm::vec2(float(start.x), along) : glm::vec2(along, float(start.y));
}

std::vector<float> PatrolPath::PhasesAt(float coordinate, int heading) const {
  std::vector<float> phases;
  if (!Moves()) return phases;
  // A fraction of the leg's length, not a distance.
  constexpr float kSlack = 1e-3f;
  for (const Leg& leg : Legs(*this)) {
    if (leg.duration <= 0.0f) continue;
    const float span = leg.to - leg.from;
    const int sign = span > 0.0f ? 1 : -1;
    if (heading != 0 && heading != sign) continue;
    const float t = (coordinate - leg.from) / span;
    if (t < -kSlack || t > 1.0f + kSlack) continue;
    // At a turning point both adjoining legs match when either heading is allowed, so the same
    // phase can be listed twice.
    phases.push_back(leg.begin + std::clamp(t, 0.0f, 1.0f) * leg.duration);
  }
  return phases;
}

void PatrolPath::TimesNear(float phase, float coordinate, float radius, float from, float to,
                           std::vector<TimeSpan>& out) const {
  if (to < from) return;
  if (!Moves()) {
    if (std::abs(Home() - coordinate) < radius) out.push_back({from, to});
    return;
  }
  const float period = Period();
  const auto legs = Legs(*this);
  // Time t after now is phase + t; walk the rounds that [from, to] touches. Past
  // kMaxRounds the enemy counts as anywhere on its path for the rest of the span.
  constexpr int kMaxRounds = 1024;
  // The round under way at `from`: phase 4, from 3 and period 5 give round 1, which starts at 5 -
  // 4 = 1 second.
  const double firstRound = std::floor((double(phase) + from) / period);
  for (int round = 0;; ++round) {
    const float base = float((firstRound + round) * period - phase);  // the time at which this round starts
    if (base > to) break;
    if (round == kMaxRounds) {
      if (coordinate > Low() - radius && coordinate < High() + radius) out.push_back({std::max(from, base), to});
      break;
    }
    for (const Leg& leg : legs) {
      if (leg.duration <= 0.0f) continue;
      const float t0 = base + leg.begin;
      const float t1 = t0 + leg.duration;
      if (t1 < from || t0 > to) continue;
      // coordinate(t) = leg.from + rate * (t - t0); solve |coordinate(t) - c| < radius.
      const float rate = (leg.to - leg.from) / leg.duration;
      const float lowC = coordinate - radius - leg.from;
      const float highC = coordinate + radius - leg.from;
      // For a leg from 5 at rate 2, coordinate 6 and radius 0.5, this gives 0.25 and 0.75 seconds
      // into the leg. A falling leg has a negative rate, which swaps the two.
      float a = lowC / rate;
      float b = highC / rate;
      if (a > b) std::swap(a, b);
      const float begin = std::max({from, t0, t0 + a});
      const float end = std::min({to, t1, t0 + b});
      // Spans of neighbouring legs are not merged, so they can touch at a turn.
      if (begin <= end) out.push_back({begin, end});
    }
  }
}

}  // namespace huebox
