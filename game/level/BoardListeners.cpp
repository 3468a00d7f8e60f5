/*
 * Keeps numbered callbacks and runs them in the order they were added.
 */
#include "game/level/BoardListeners.h"

namespace huebox {

int BoardListeners::Add(Listener listener) {
  listeners.emplace_back(++lastId, std::move(listener));
  return lastId;
}

void BoardListeners::Remove(int id) {
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void BoardListeners::Tell(LevelController& level) const {
  // Loops over a copy, so a listener removed during the loop still gets this call.
  for (const auto& [id, listener] : std::vector(listeners)) listener(level);
}

}  // namespace huebox
