// Runs on the main thread the actions that other threads queue (the ads SDK's
// callbacks). Make it on the main thread, during start-up, before any other
// thread can ask for it; QueueAction may then be called from any thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "framework/core/GlobalMonoSingleton.h"

namespace TamberGameFramework {

class MainThreadDispatcher : public GlobalMonoSingleton<MainThreadDispatcher> {
 public:
  void QueueAction(std::function<void()> action);

 protected:
  // Drains the queue in order; actions queued meanwhile run in the same pass.
  void Update() override;

 private:
  std::mutex lock;
  std::deque<std::function<void()>> actionQueues;
};

}  // namespace TamberGameFramework
