#include "game/bot/EnemyWatcher.h"

#include <algorithm>
#include <cmath>

namespace huebox {
namespace {

// How far a prediction may be off and still count as the same round: the
// patrol is driven by the frame's tween step, which the game's clock rounds.
constexpr float kTolerance = 0.03f;

bool SamePath(const PatrolPath& a, const PatrolPath& b) {
  return a.start == b.start && a.axis == b.axis && a.firstOffset == b.firstOffset &&
         a.secondOffset == b.secondOffset && a.speed == b.speed;
}

float Along(const PatrolPath& path, glm::vec2 p) { return path.axis == MoveDirections::UP_DOWN ? p.y : p.x; }

void Dedupe(std::vector<float>& phases, float period) {
  std::sort(phases.begin(), phases.end());
  std::vector<float> kept;
  for (float p : phases) {
    if (kept.empty() || p - kept.back() > 1e-3f) kept.push_back(p);
  }
  // The start and the end of a round are the same moment.
  if (kept.size() >= 2 && kept.front() + period - kept.back() <= 1e-3f) kept.pop_back();
  phases = std::move(kept);
}

}  // namespace

void EnemyWatcher::Observe(const std::vector<EnemySighting>& seen, float dt) {
  std::unordered_map<const void*, Track> next;
  for (const EnemySighting& s : seen) {
    if (!s.path.Moves()) continue;
    const float now = Along(s.path, s.position);
    Track track;
    track.path = s.path;
    track.last = now;
    const auto old = tracks.find(s.id);
    if (old == tracks.end() || !SamePath(old->second.path, s.path)) {
      track.phases = s.path.PhasesAt(now, 0);
    } else {
      const float period = s.path.Period();
      for (float phase : old->second.phases) {
        const float advanced = std::fmod(phase + dt, period);
        if (std::abs(s.path.Coordinate(advanced) - now) <= kTolerance) track.phases.push_back(advanced);
      }
      if (track.phases.empty()) {
        // Paused, or first seen standing at a turning point: start again from what it does now.
        const float moved = now - old->second.last;
        const int heading = std::abs(moved) < 1e-5f ? 0 : (moved > 0.0f ? 1 : -1);
        track.phases = s.path.PhasesAt(now, heading);
        if (track.phases.empty()) track.phases = s.path.PhasesAt(now, 0);
      }
    }
    Dedupe(track.phases, s.path.Period());
    next.emplace(s.id, std::move(track));
  }
  tracks = std::move(next);
}

const std::vector<float>& EnemyWatcher::Phases(const void* id) const {
  static const std::vector<float> kNone;
  const auto it = tracks.find(id);
  return it == tracks.end() ? kNone : it->second.phases;
}

}  // namespace huebox
