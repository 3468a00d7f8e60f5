// Runs on the main thread the actions that other threads queue (the ads SDK's
// callbacks). Make it on the main thread, during start-up, before any other
// thread can ask for it; QueueAction may then be called from any thread.
// A thread that may outlive the dispatcher keeps its Queue(), a weak handle:
// once the dispatcher is gone, queuing through it does nothing.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "framework/core/GlobalMonoSingleton.h"

namespace TamberGameFramework {

// The actions waiting for the main thread; any thread may push.
class MainThreadQueue {
 public:
  void Push(std::function<void()> action);
  // The oldest action, or an empty function when there is none.
  std::function<void()> Pop();

 private:
  std::mutex lock;
  std::deque<std::function<void()>> actions;
};

class MainThreadDispatcher : public GlobalMonoSingleton<MainThreadDispatcher> {
 public:
  void QueueAction(std::function<void()> action) { queue->Push(std::move(action)); }
  std::weak_ptr<MainThreadQueue> Queue() const { return queue; }

 protected:
  // Drains the queue in order; actions queued meanwhile run in the same pass.
  void Update() override;

 private:
  std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();
};

}  // namespace TamberGameFramework
