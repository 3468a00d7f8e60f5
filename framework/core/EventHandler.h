// One subscription: which receiver made it, for which name hash, what to call.
#pragma once

#include <cstdint>

#include "framework/core/BaseEvent.h"

namespace TamberGameFramework {

class EventReceiver;

class EventHandler : public Base {
 public:
  EventReceiver* Receiver = nullptr;
  std::int32_t EventType = 0;
  EventCallback Method;

  void Invoke(BaseEvent& evt) const {
    if (Method) Method(evt);
  }
};

}  // namespace TamberGameFramework
