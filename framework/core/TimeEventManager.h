// Calls timed events back after their delay, in real time (unaffected by the
// time scale) or in game time. An event is due on the first frame after the
// one in which its accumulated time reached its total; no time is added in the
// firing frame. A new manager starts with no events.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/MonoSingleton.h"
#include "framework/core/TimeEvent.h"

namespace TamberGameFramework {

class TimeEventManager : public MonoSingleton<TimeEventManager> {
 public:
  // Null is ignored. Answers the registered event, for unregistering it.
  TimeEvent* RegisterTimeEvent(std::unique_ptr<TimeEvent> evt, bool real = true);
  // Hands the event back to its owner when it was registered in that list.
  std::unique_ptr<TimeEvent> UnregisterTimeEvent(TimeEvent* evt, bool real = true);
  std::size_t Count(bool real) const;

 protected:
  void BeforeStart() override;
  void OnStart() override;
  void Update() override;

 private:
  using List = std::vector<std::unique_ptr<TimeEvent>>;
  static void Check(List& list, float delta);
  static List& RealEvts();
  static List& GameEvts();

  double lastTime = 0.0;
};

}  // namespace TamberGameFramework
