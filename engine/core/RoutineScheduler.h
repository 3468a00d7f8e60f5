// Keeps the world's frame routines and resumes them at their wait points.
// Each pass swaps its queue out before running it, so a routine that waits
// again during a pass is looked at in the next one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"

namespace engine {

class Clock;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  struct Seconds { float remaining; bool realtime; };
  struct NextFrame {};
  struct EndOfFrame {};
  struct Until { std::function<bool()> condition; };
  struct Other { std::weak_ptr<RoutineState> other; };
  using Wait = std::variant<NextFrame, Seconds, EndOfFrame, Until, Other>;

  Routine::Handle coroutine;
  WeakRef<Component> owner;
  std::string name;
  RoutineScheduler* scheduler = nullptr;
  Wait wait;
  long long suspendFrame = 0;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Routine routine, Component* owner, std::string name);
  void Stop(RoutineState& state);
  void StopAll(const Component* owner);
  void StopNamed(const Component* owner, std::string_view name);

  // After Update: routines waiting for a frame, seconds or a condition.
  void ResumeFrameWaiters();
  // After rendering.
  void ResumeEndOfFrameWaiters();

  void Park(RoutineState& state, RoutineState::Wait wait);
  std::size_t RunningCount() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(RoutineState& state);
  bool IsReady(RoutineState& state);

  const Clock& clock;
  std::vector<std::shared_ptr<RoutineState>> routines;
  std::vector<std::shared_ptr<RoutineState>> frameWaiters;
  std::vector<std::shared_ptr<RoutineState>> endOfFrameWaiters;
  // Emptied batches of the last passes, kept for their room.
  std::vector<std::shared_ptr<RoutineState>> spareWaiters;
  std::vector<std::shared_ptr<RoutineState>> spareEndOfFrameWaiters;
};

}  // namespace engine
