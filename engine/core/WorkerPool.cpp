/*
 * Shares numbered pieces among helper threads and the calling thread through one atomic counter.
 * Start publishes a job and wakes the helpers, Serve has each helper drain the counter once per
 * generation, and Finish drains it on the caller and then waits until busy is 0. That wait is what
 * lets the job be replaced or cleared, so Start calls Finish first.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

}  // namespace

WorkerPool::WorkerPool(int helpers) {
  if (!kHaveThreads) return;
  for (int i = 0; i < helpers; ++i) threads.emplace_back([this, i] { Serve(i + 1); });
}

WorkerPool::~WorkerPool() {
  Finish();
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& t : threads) t.join();
}

int WorkerPool::AvailableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

void WorkerPool::Drain(int worker) {
  for (int piece = next.fetch_add(1); piece < pieces; piece = next.fetch_add(1)) job(worker, piece);
}

void WorkerPool::Serve(int worker) {
  std::uint64_t seen = 0;
  while (true) {
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
    }
    Drain(worker);
    std::lock_guard lock(mutex);
    if (--busy == 0) finished.notify_one();
  }
}

void WorkerPool::Start(int count, Work work) {
  Finish();
  active = true;
  job = std::move(work);
  pieces = count;
  next.store(0);
  if (threads.empty()) return;
  {
    std::lock_guard lock(mutex);
    // Each helper has to check in, even one that finds no piece left, so none can still be reading
    // the job when Finish clears it.
    busy = int(threads.size());
    ++generation;
  }
  wake.notify_all();
}

void WorkerPool::Finish() {
  if (!active) return;
  Drain(0);
  if (!threads.empty()) {
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return busy == 0; });
  }
  job = nullptr;
  active = false;
}

void WorkerPool::Cancel() {
  if (!active) return;
  // Later draws from the counter are then at least `pieces`, so Finish only waits for pieces
  // already begun.
  next.store(pieces);
  Finish();
}

}  // namespace engine
