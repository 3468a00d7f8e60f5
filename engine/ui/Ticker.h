// Something the stage advances once a frame on unscaled time until it says it
// is done: playing transitions, animated progress bars.
#pragma once

namespace engine::ui {

class ITicker {
 public:
  virtual ~ITicker() = default;
  // False once the ticker has nothing more to do this play.
  virtual bool Tick(float dt) = 0;
};

}  // namespace engine::ui
