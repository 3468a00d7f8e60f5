// Learns where each patrolling enemy is in its round by watching it, as a
// player does: a place on the patrol fits one or more phases, the way it
// moves and how it goes on from frame to frame rule out the others.
#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/PatrolPath.h"

namespace huebox {

struct EnemySighting {
  const void* id = nullptr;  // the same enemy from frame to frame
  PatrolPath path;
  glm::vec2 position{0.0f};
};

class EnemyWatcher {
 public:
  // Once a frame with every live enemy; dt is the game time since the last call.
  void Observe(const std::vector<EnemySighting>& seen, float dt);
  // The phases the enemy may be at now: one once it has been watched moving,
  // possibly several before; empty for one never seen or standing still.
  const std::vector<float>& Phases(const void* id) const;
  void Clear() { tracks.clear(); }

 private:
  struct Track {
    PatrolPath path;
    float last = 0.0f;
    std::vector<float> phases;
  };
  std::unordered_map<const void*, Track> tracks;
};

}  // namespace huebox
