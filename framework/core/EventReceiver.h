// One owner's list of its own subscriptions (at most one per event name), and
// the owner's handle on the bus. Every component has one; mediators and agents
// derive from it. It unsubscribes everything when it is disposed or destroyed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/BaseEvent.h"
#include "framework/core/EventHandler.h"

namespace TamberGameFramework {

// Marks an owner of a pushed-event stack.
class IEventSource {
 public:
  virtual ~IEventSource() = default;
};

class EventReceiver : public Base, public IEventSource {
 public:
  ~EventReceiver() override;

  void SubscribeToEvent(std::string_view evtName, EventCallback callback);
  void UnsubscribeFromEvent(std::string_view evtName);
  void UnsubscribeFromAllEvents();
  void SendEvent(std::unique_ptr<BaseEvent> evt);
  void PushEvent(std::unique_ptr<BaseEvent> evt);
  void PopEvent();
  void PopAllEvents();
  // The first own subscription with that name hash, or null.
  EventHandler* GetEventHandler(std::int32_t hash) const;

 protected:
  void DisposeManaged() override;

 private:
  std::vector<std::shared_ptr<EventHandler>> handlerList;
};

}  // namespace TamberGameFramework
