/*
 * Keeps two lists of timed events, one per clock, as a service of the current world, and advances
 * both once a frame. Registered events are owned by their list until they are unregistered or have
 * fired for the last time. Callbacks run in the middle of a pass and may change the list being
 * walked, so the pass finds its place again after each call.
 */
#include "framework/core/TimeEventManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace TamberGameFramework {

namespace {
// Shared by every instance in one world, as the manager's records are.
struct TimeEventLists final : engine::WorldService {
  std::vector<std::unique_ptr<TimeEvent>> real;
  std::vector<std::unique_ptr<TimeEvent>> game;
};
}  // namespace

TimeEventManager::List& TimeEventManager::RealEvts() { return engine::CurrentWorldService<TimeEventLists>().real; }

TimeEventManager::List& TimeEventManager::GameEvts() { return engine::CurrentWorldService<TimeEventLists>().game; }

void TimeEventManager::BeforeStart() {
  RealEvts() = List();
  GameEvts() = List();
}

TimeEvent* TimeEventManager::RegisterTimeEvent(std::unique_ptr<TimeEvent> evt, bool real) {
  if (!evt) return nullptr;
  // Stays valid while the list grows, since only the owning pointers move, not the events.
  TimeEvent* raw = evt.get();
  (real ? RealEvts() : GameEvts()).push_back(std::move(evt));
  return raw;
}

std::unique_ptr<TimeEvent> TimeEventManager::UnregisterTimeEvent(TimeEvent* evt, bool real) {
  if (!evt) return nullptr;
  // The flag must match the one used at registration; the other list is not searched.
  List& list = real ? RealEvts() : GameEvts();
  const auto it = std::find_if(list.begin(), list.end(), [evt](const auto& e) { return e.get() == evt; });
  if (it == list.end()) return nullptr;
  auto owned = std::move(*it);
  list.erase(it);
  return owned;
}

std::size_t TimeEventManager::Count(bool real) const { return (real ? RealEvts() : GameEvts()).size(); }

// Without this starting point the first real delta would count all the time since startup.
void TimeEventManager::OnStart() { lastTime = engine::Time::RealtimeSinceStartup(); }

void TimeEventManager::Update() {
  const double current = engine::Time::RealtimeSinceStartup();
  const float realDelta = float(current - lastTime);
  lastTime = current;
  Check(RealEvts(), realDelta);
  Check(GameEvts(), engine::Time::DeltaTime());
}

// After a removal the pass goes on with the entry that followed it.
void TimeEventManager::Check(List& list, float delta) {
  std::size_t i = 0;
  while (i < list.size()) {
    TimeEvent* evt = list[i].get();
    if (!evt || !evt->callback) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      continue;
    }
    // Example: a total of 1.0 with deltas of 0.5 reaches 1.0 in the second pass and fires in the
    // third.
    if (evt->total() > evt->now()) {
      evt->SetNow(evt->now() + delta);
      evt->SetOverage(evt->total() - evt->now());
      ++i;
      continue;
    }
    auto callback = evt->callback;  // the callback may unregister its own event
    callback(evt->parameter());
    // The callback may have added or removed entries, so the old index can no longer be relied on.
    const auto at = std::find_if(list.begin(), list.end(), [evt](const auto& e) { return e.get() == evt; });
    if (at == list.end()) continue;
    i = std::size_t(at - list.begin());
    // Tested before Reset counts down: a loopCount of 2 gives three calls, a negative one never
    // gets here.
    if (evt->loopCount() == 0) {
      evt->Dispose();
      list.erase(at);
      continue;
    }
    evt->Reset();
    ++i;
  }
}

}  // namespace TamberGameFramework
