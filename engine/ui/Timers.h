// The UI's timer service: callbacks after an interval, once or repeatedly,
// on the stage's unscaled clock. A timer added during a frame starts counting
// with the next one, so its interval is measured from the frame it was set in.
#pragma once

#include <functional>
#include <vector>

namespace engine::ui {

class Timers {
 public:
  // repeat: how many times to fire (0 = until removed). Returns the timer's id.
  int Add(float interval, int repeat, std::function<void()> callback);
  void Remove(int id);
  bool Exists(int id) const;
  std::size_t Count() const { return timers.size(); }
  void Advance(float dt, long long frame);

  // The current stage's timers; null without an engine world.
  static Timers* Inst();

 private:
  struct Timer {
    int id;
    float interval;
    int repeatsLeft;  // 0 = forever
    float elapsed = 0.0f;
    long long addedFrame;
    std::function<void()> callback;
  };
  std::vector<Timer> timers;
  int nextId = 1;
};

}  // namespace engine::ui
