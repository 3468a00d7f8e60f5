/*
 * Runs coroutines across frames. Start moves the coroutine out of its Routine into a shared state
 * and resumes it at once; each co_await then parks that state in one of two queues, which the
 * frame pass and the end-of-frame pass drain. Outside the destructor, Finish is where a started
 * coroutine is destroyed and leaves the routine list. Its queue entry may remain, so the passes
 * skip states marked finished.
 */
#include "engine/core/RoutineScheduler.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// --- Routine and its handle ---

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  // Still set just for a routine that was never started, since Start takes the handle away.
  if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto s = state.lock();
  return s && !s->finished;
}

void RoutineHandle::Stop() const {
  if (auto s = state.lock(); s && !s->finished) s->scheduler->Stop(*s);
}

// --- awaitables: each records what it waits for and parks the routine ---

namespace {
// Relies on Start having set the promise's state before the first resume.
void ParkIn(Routine::Handle h, RoutineState::Wait wait) {
  RoutineState* state = h.promise().state;
  state->scheduler->Park(*state, std::move(wait));
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const { ParkIn(h, RoutineState::Seconds{seconds, false}); }
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  ParkIn(h, RoutineState::Seconds{seconds, true});
}
void WaitForNextFrame::await_suspend(Routine::Handle h) const { ParkIn(h, RoutineState::NextFrame{}); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { ParkIn(h, RoutineState::EndOfFrame{}); }
void WaitUntil::await_suspend(Routine::Handle h) const { ParkIn(h, RoutineState::Until{condition}); }
// Passes on the weak reference, so waiting does not keep the other routine's state alive.
void WaitForRoutine::await_suspend(Routine::Handle h) const { ParkIn(h, RoutineState::Other{other.state}); }

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() {
  for (auto& state : routines) {
    if (state->coroutine) state->coroutine.destroy();
    state->coroutine = {};
    state->finished = true;
  }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
  if (!routine.handle) return {};
  if (!owner) {
    Debug::LogError("A routine needs a component to own it");
    return {};
  }
  if (!owner->GetSceneObject().ActiveInHierarchy()) {
    Debug::LogWarning(fmt::format("Routine couldn't be started because the scene object '{}' is inactive!",
                                  owner->GetSceneObject().Name()));
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  // Emptying the parameter's handle keeps its destructor from destroying the coroutine when this
  // call returns.
  state->coroutine = std::exchange(routine.handle, {});
  state->coroutine.promise().state = state.get();
  state->owner = owner;
  state->name = std::move(name);
  state->scheduler = this;
  routines.push_back(state);
  // The routine may finish inside Resume; the handle returned then already reads as finished.
  RoutineHandle handle(state);
  Resume(state);  // runs up to its first wait inside the call
  return handle;
}

void RoutineScheduler::Park(RoutineState& state, RoutineState::Wait wait) {
  state.wait = std::move(wait);
  state.suspendFrame = clock.FrameCount();
  auto shared = state.shared_from_this();
  if (std::holds_alternative<RoutineState::EndOfFrame>(state.wait)) {
    endOfFrameWaiters.push_back(std::move(shared));
  } else {
    frameWaiters.push_back(std::move(shared));
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return;
  // While this is set, Stop merely leaves a request, because a coroutine must not be destroyed
  // while its body is executing.
  state->running = true;
  state->coroutine.resume();
  state->running = false;
  auto& promise = state->coroutine.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(std::exchange(promise.error, nullptr));
    } catch (const std::exception& error) {
      Debug::LogException(error);
    } catch (...) {
      Debug::LogError(fmt::format("Routine '{}' ended with an unknown exception", state->name));
    }
    Finish(*state);
    return;
  }
  // A routine stopped during its own run has already parked by now; its queue entry is dropped at
  // the next pass.
  if (state->coroutine.done() || state->stopRequested) Finish(*state);
}

// The caller must hold a shared pointer to the state, since the erase may release the list's last
// reference. The finished mark comes before the destroy, so destructors of the coroutine's locals
// that stop this routine again find nothing to do.
void RoutineScheduler::Finish(RoutineState& state) {
  if (state.finished) return;
  state.finished = true;
  if (state.coroutine) state.coroutine.destroy();
  state.coroutine = {};
  std::erase_if(routines, [&](const auto& s) { return s.get() == &state; });
}

void RoutineScheduler::Stop(RoutineState& state) {
  if (state.finished) return;
  if (state.running) {
    state.stopRequested = true;  // ends when it next waits
    return;
  }
  auto keepAlive = state.shared_from_this();
  Finish(state);
}

// Matches are gathered first because Stop erases from the list being walked.
void RoutineScheduler::StopAll(const Component* owner) {
  std::vector<std::shared_ptr<RoutineState>> matching;
  for (auto& s : routines) {
    if (s->owner.Get() == owner) matching.push_back(s);
  }
  for (auto& s : matching) Stop(*s);
}

void RoutineScheduler::StopNamed(const Component* owner, std::string_view name) {
  std::vector<std::shared_ptr<RoutineState>> matching;
  for (auto& s : routines) {
    if (s->owner.Get() == owner && s->name == name) matching.push_back(s);
  }
  for (auto& s : matching) Stop(*s);
}

bool RoutineScheduler::IsReady(RoutineState& state) {
  if (clock.FrameCount() <= state.suspendFrame) return false;  // never in the frame it began waiting
  return std::visit(
      [&](auto& wait) -> bool {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, RoutineState::NextFrame>) {
          return true;
        } else if constexpr (std::is_same_v<W, RoutineState::Seconds>) {
          // Counts down once per pass, starting the frame after parking. A 0.05 s wait begun in
          // frame 10 with 0.02 s frames leaves 0.03, 0.01, then -0.01, and resumes in frame 13.
          // The small tolerance below keeps a rounding remainder from costing one more frame.
          wait.remaining -= wait.realtime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
          return wait.remaining <= 1e-5f;
        } else if constexpr (std::is_same_v<W, RoutineState::Until>) {
          // An empty condition counts as met; calling it would throw.
          return !wait.condition || wait.condition();
        } else if constexpr (std::is_same_v<W, RoutineState::Other>) {
          auto other = wait.other.lock();
          // An expired reference means the other routine has ended and its state is gone.
          return !other || other->finished;
        } else {
          // End-of-frame waits sit in the other queue, whose pass does not ask IsReady; this
          // branch completes the visitor.
          return true;
        }
      },
      state.wait);
}

void RoutineScheduler::ResumeFrameWaiters() {
  // The pass owns its batch; the queue it refills is the last pass's emptied
  // batch, so a frame allocates nothing once the queues have grown.
  auto batch = std::exchange(frameWaiters, std::move(spareWaiters));
  spareWaiters = {};
  // Routines that park during the loop join frameWaiters, not the batch, so the iteration stays
  // valid and they wait for a later pass.
  for (auto& state : batch) {
    if (state->finished) continue;
    if (!state->owner.IsAlive()) {
      Finish(*state);
      continue;
    }
    if (IsReady(*state)) {
      Resume(state);
    } else {
      frameWaiters.push_back(std::move(state));
    }
  }
  // Releases the states but keeps the capacity for reuse.
  batch.clear();
  spareWaiters = std::move(batch);
}

// Has no frame check, so a wait begun earlier in this frame ends in this frame's pass. One begun
// again inside the loop lands in the fresh queue and waits for the next pass.
void RoutineScheduler::ResumeEndOfFrameWaiters() {
  auto batch = std::exchange(endOfFrameWaiters, std::move(spareEndOfFrameWaiters));
  spareEndOfFrameWaiters = {};
  for (auto& state : batch) {
    if (state->finished) continue;
    if (!state->owner.IsAlive()) {
      Finish(*state);
      continue;
    }
    Resume(state);
  }
  batch.clear();
  spareEndOfFrameWaiters = std::move(batch);
}

// Counts parked routines as well as executing ones.
std::size_t RoutineScheduler::RunningCount() const { return routines.size(); }

}  // namespace engine
