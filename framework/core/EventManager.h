// The process-wide event bus. Names are keyed by their name hash. Delivery is
// synchronous and walks the live registration list, reading its length again
// before every call: a subscription added during delivery is called in the
// same delivery, and one removed shifts the later ones down (the one moving
// into the current place is skipped this time). After delivery the event goes
// back to the pool. An exception from a callback stops the delivery and
// reaches the sender; that event is then not pooled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/EventHandler.h"
#include "framework/core/TSingleton.h"

namespace TamberGameFramework {

class EventReceiver;
class IEventSource;

class EventManager : public TSingleton<EventManager> {
 public:
  using HandlerList = std::vector<std::shared_ptr<EventHandler>>;
  using EventStack = std::stack<std::unique_ptr<BaseEvent>, std::vector<std::unique_ptr<BaseEvent>>>;

  // Under the handler's EventType, the name hash of its event.
  void RegisterEventHandler(std::shared_ptr<EventHandler> handler);
  void UnregisterEventHandler(const EventHandler* handler);
  void UnregisterAllEventHandlers(const EventReceiver* receiver);
  void SendEvent(std::unique_ptr<BaseEvent> evt);
  void PushEvent(IEventSource* source, std::unique_ptr<BaseEvent> evt);
  // Throws when the source has nothing pushed.
  void PopEvent(IEventSource* source);
  void PopAllEvents(IEventSource* source);
  const HandlerList& GetEventReceivers(std::int32_t hash) const;
  EventStack& GetStackList(IEventSource* source);
  // Drops the stack of a source that is going away.
  void ForgetSource(IEventSource* source);
  // Sees every event just before it is delivered (event dumps).
  void SetSendObserver(std::function<void(const BaseEvent&)> observer) { sendObserver = std::move(observer); }

 protected:
  void DisposeManaged() override;

 private:
  friend class TSingleton<EventManager>;
  EventManager() = default;

  HandlerList EMPTY_HANLDERS;
  std::unordered_map<std::int32_t, HandlerList> eventHandlers;
  std::unordered_map<IEventSource*, EventStack> pushedEvents;
  std::function<void(const BaseEvent&)> sendObserver;
};

}  // namespace TamberGameFramework
