// Whoever wants to read a world's levels as soon as their board is known: a
// level tells them once its grid and enemies are in place, before its cells
// and cube are built, so a reader of the board (the level bot) can start on
// it while the rest is made. Each world has its own listeners.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/WorldService.h"

namespace huebox {

class LevelController;

class BoardListeners final : public engine::WorldService {
 public:
  using Listener = std::function<void(LevelController&)>;

  // The listener's number, for Remove.
  int Add(Listener listener);
  void Remove(int id);
  // Calls every listener; one may add or remove listeners meanwhile.
  void Tell(LevelController& level) const;

 private:
  std::vector<std::pair<int, Listener>> listeners;
  int lastId = 0;
};

}  // namespace huebox
