#include "framework/core/MainThreadDispatcher.h"

namespace TamberGameFramework {

void MainThreadDispatcher::QueueAction(std::function<void()> action) {
  std::lock_guard guard(lock);
  actionQueues.push_back(std::move(action));
}

void MainThreadDispatcher::Update() {
  while (true) {
    std::function<void()> action;
    {
      std::lock_guard guard(lock);
      if (actionQueues.empty()) return;
      action = std::move(actionQueues.front());
      actionQueues.pop_front();
    }
    if (action) action();
  }
}

}  // namespace TamberGameFramework
