// The level a player has reached, under a preference key. When the store
// cannot take the write (a full disk), the level still advances for the run;
// the failure is logged once and the write is tried again at the next read.
#pragma once

#include <string>

namespace huebox {

class LevelProgress {
 public:
  // The level reached: the one kept for the run when it is newer than the
  // stored one, which it then tries to store again.
  static int Reached(const std::string& key, int defaultLevel);
  static void Reach(const std::string& key, int level);
};

}  // namespace huebox
