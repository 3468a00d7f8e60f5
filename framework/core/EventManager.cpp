/*
 * Maps name hashes to lists of handlers shared with the receivers that made them, and keeps a
 * stack of undelivered events per source. SendEvent calls the matching list in registration order;
 * PopEvent takes a source's newest event and hands it to SendEvent. A handler's list is found
 * through its EventType, so that must not change while it is registered.
 */
#include "framework/core/EventManager.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "framework/core/EventReceiver.h"
#include "framework/core/NameHash.h"
#include "framework/core/PoolManager.h"

namespace TamberGameFramework {

void EventManager::RegisterEventHandler(std::shared_ptr<EventHandler> handler) {
  const std::int32_t hash = handler->EventType;
  eventHandlers[hash].push_back(std::move(handler));
}

void EventManager::UnregisterEventHandler(const EventHandler* handler) {
  if (!handler) return;
  const auto it = eventHandlers.find(handler->EventType);
  if (it == eventHandlers.end()) return;
  auto& list = it->second;
  const auto at = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.get() == handler; });
  if (at != list.end()) list.erase(at);
}

void EventManager::UnregisterAllEventHandlers(const EventReceiver* receiver) {
  for (auto& [hash, list] : eventHandlers) {
    // A list that becomes empty keeps its map entry, so the reference SendEvent holds while a
    // callback unsubscribes stays valid.
    std::erase_if(list, [&](const auto& h) { return h->Receiver == receiver; });
  }
}

const EventManager::HandlerList& EventManager::GetEventReceivers(std::int32_t hash) const {
  const auto it = eventHandlers.find(hash);
  return it == eventHandlers.end() ? EMPTY_HANLDERS : it->second;
}

void EventManager::SendEvent(std::unique_ptr<BaseEvent> evt) {
  if (!evt) return;
  if (sendObserver) sendObserver(*evt);
  // A callback that subscribes to a new name may rehash the map, but unordered_map does not move
  // its elements, so this reference holds.
  const HandlerList& list = GetEventReceivers(NameHash(evt->EventName()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto handler = list[i];  // keeps a handler that unsubscribes itself alive for its own call
    handler->Invoke(*evt);
  }
  if (PoolManager* pool = PoolManager::Get()) pool->Despawn(std::move(evt));
}

void EventManager::PushEvent(IEventSource* source, std::unique_ptr<BaseEvent> evt) {
  GetStackList(source).push(std::move(evt));
}

void EventManager::PopEvent(IEventSource* source) {
  EventStack& stack = GetStackList(source);
  if (stack.empty()) throw engine::Exception("Stack empty.");
  auto evt = std::move(stack.top());
  // Removed before delivery, so callbacks can push on the same source: with A then B pushed, and
  // B's callback pushing C, PopAllEvents delivers B, C, A.
  stack.pop();
  SendEvent(std::move(evt));
}

void EventManager::PopAllEvents(IEventSource* source) {
  while (!GetStackList(source).empty()) PopEvent(source);
}

EventManager::EventStack& EventManager::GetStackList(IEventSource* source) { return pushedEvents[source]; }

void EventManager::ForgetSource(IEventSource* source) { pushedEvents.erase(source); }

void EventManager::DisposeManaged() {
  EMPTY_HANLDERS.clear();
  eventHandlers.clear();
  pushedEvents.clear();
}

}  // namespace TamberGameFramework
