// A level controller that plays one chosen level of the list, framed and lit
// the way normal play frames and lights it. Tests, pictures and development
// builds use it to start a level directly.
#pragma once

#include <cstdint>

#include "game/level/LevelController.h"

namespace huebox {

class PlayTestController : public LevelController {
 public:
  void SetLevelId(std::int32_t id) { levelId = id; }
  void OnInit() override;

 private:
  std::int32_t levelId = 1;
};

}  // namespace huebox
