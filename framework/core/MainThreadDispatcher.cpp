/*
 * Passes actions from other threads to the main thread through a locked first-in, first-out queue.
 */
#include "framework/core/MainThreadDispatcher.h"

namespace TamberGameFramework {

void MainThreadQueue::Push(std::function<void()> action) {
  std::lock_guard guard(lock);
  actions.push_back(std::move(action));
}

std::function<void()> MainThreadQueue::Pop() {
  std::lock_guard guard(lock);
  if (actions.empty()) return {};
  std::function<void()> action = std::move(actions.front());
  actions.pop_front();
  // The lock ends with this return, so the caller runs the action unlocked and it may push more.
  return action;
}

void MainThreadDispatcher::Update() {
  while (std::function<void()> action = queue->Pop()) action();
}

}  // namespace TamberGameFramework
