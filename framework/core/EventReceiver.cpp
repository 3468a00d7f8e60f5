/*
 * Lets an owner subscribe, send and push through the bus. Each handler sits in two lists that must
 * stay in step: the bus delivers from its own, while the receiver's serves to detect duplicates
 * and find the handler to remove. Pushed events wait on the bus under this object's address.
 */
#include "framework/core/EventReceiver.h"

#include <algorithm>

#include "framework/core/EventManager.h"
#include "framework/core/NameHash.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {

EventReceiver::~EventReceiver() {
  // Callbacks may capture their owner: none may outlive the receiver.
  if (EventManager* bus = EventManager::Existing()) {
    // Letting handlerList go would not be enough, because the bus shares ownership of the handlers
    // and would go on calling them.
    bus->UnregisterAllEventHandlers(this);
    // The stack is keyed by address, so a later receiver at the same address would otherwise
    // inherit these events.
    bus->ForgetSource(this);
  }
}

void EventReceiver::SubscribeToEvent(std::string_view evtName, EventCallback callback) {
  const std::int32_t hash = NameHash(evtName);
  if (GetEventHandler(hash) != nullptr) {  // the message is made only for a failure
    GeneralUtils::Assert(false, "#MonoEvent::SubscribeToEvent, duplicated subscribement!");
  }
  auto handler = std::make_shared<EventHandler>();
  handler->EventType = hash;
  handler->Method = std::move(callback);
  handler->Receiver = this;
  handlerList.push_back(handler);
  EventManager::Get()->RegisterEventHandler(std::move(handler));
}

void EventReceiver::UnsubscribeFromEvent(std::string_view evtName) {
  const std::int32_t hash = NameHash(evtName);
  const auto it = std::find_if(handlerList.begin(), handlerList.end(),
                               [hash](const auto& handler) { return handler->EventType == hash; });
  if (it == handlerList.end()) return;
  // Copied because erase invalidates the iterator, and the bus still needs the handler's EventType
  // and address to find its entry.
  const auto handler = *it;
  handlerList.erase(it);
  EventManager::Get()->UnregisterEventHandler(handler.get());
}

// Events this receiver has pushed stay on their stack and can still be popped.
void EventReceiver::UnsubscribeFromAllEvents() {
  if (EventManager* bus = EventManager::Get()) bus->UnregisterAllEventHandlers(this);
  handlerList.clear();
}

void EventReceiver::SendEvent(std::unique_ptr<BaseEvent> evt) { EventManager::Get()->SendEvent(std::move(evt)); }

void EventReceiver::PushEvent(std::unique_ptr<BaseEvent> evt) { EventManager::Get()->PushEvent(this, std::move(evt)); }

void EventReceiver::PopEvent() { EventManager::Get()->PopEvent(this); }

void EventReceiver::PopAllEvents() { EventManager::Get()->PopAllEvents(this); }

EventHandler* EventReceiver::GetEventHandler(std::int32_t hash) const {
  for (const auto& handler : handlerList) {
    if (handler->EventType == hash) return handler.get();
  }
  return nullptr;
}

void EventReceiver::DisposeManaged() {
  UnsubscribeFromAllEvents();
  handlerList.clear();
  handlerList.shrink_to_fit();
}

}  // namespace TamberGameFramework
