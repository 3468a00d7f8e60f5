/*
 * Keeps a list of timers and fires those whose interval has elapsed when Advance is called with
 * the frame's time step. Advance first adds the step to each counting timer and collects the ids
 * that are due, then fires them in list order, updating or erasing a timer before its callback
 * runs. Removing a timer, even from another timer's callback in the same frame, therefore keeps it
 * from firing.
 */
#include "engine/ui/Timers.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIStage.h"

namespace engine::ui {

int Timers::Add(float interval, int repeat, std::function<void()> callback) {
  const int id = nextId++;
  const long long frame = World::CurrentOrNull() ? Time::FrameCount() : 0;
  timers.push_back(Timer{id, std::max(0.0f, interval), std::max(0, repeat), 0.0f, frame, std::move(callback)});
  return id;
}

void Timers::Remove(int id) {
  std::erase_if(timers, [id](const Timer& t) { return t.id == id; });
}

bool Timers::Exists(int id) const {
  return std::any_of(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
}

void Timers::Advance(float dt, long long frame) {
  // Callbacks may add and remove timers: work on ids, look each one up again.
  std::vector<int> due;
  for (Timer& t : timers) {
    if (t.addedFrame >= frame) continue;
    t.elapsed += dt;
    if (t.elapsed + 1e-5f >= t.interval) due.push_back(t.id);
  }
  for (int id : due) {
    auto it = std::find_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers.end()) continue;
    // Copied because the erase below, or a callback that changes the list, would destroy or move
    // the stored function.
    std::function<void()> callback = it->callback;
    if (it->repeatsLeft == 1) {
      timers.erase(it);
    } else {
      if (it->repeatsLeft > 1) --it->repeatsLeft;
      // The overshoot carries over: with interval 1.0 and elapsed 1.25, the next round starts at
      // 0.25. A timer fires at most once per Advance, so a long frame is caught up over later
      // ones.
      it->elapsed = it->interval > 0 ? it->elapsed - it->interval : 0.0f;
    }
    if (callback) callback();
  }
}

Timers* Timers::Inst() {
  UIStage* stage = UIStage::Current();
  return stage ? &stage->GetTimers() : nullptr;
}

}  // namespace engine::ui
