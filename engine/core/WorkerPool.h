// A few threads kept for work that splits into many small, independent
// pieces: ForEach hands out the pieces' numbers one at a time to the calling
// thread and the pool's threads, and returns when every piece is done.
// Where the build has no threads (the web without them) the calling thread
// does all the pieces.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // `helpers`: threads besides the caller's.
  explicit WorkerPool(int helpers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The caller and the helpers: workers are numbered from 0 (the caller) up.
  int Workers() const { return int(threads.size()) + 1; }
  // Calls work(worker, piece) once for each piece in [0, count).
  void ForEach(int count, const std::function<void(int worker, int piece)>& work);

  // The cores this process may run on (its affinity where the system says).
  static int AvailableCores();

 private:
  void Serve(int worker);
  void Drain(int worker);

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  const std::function<void(int, int)>* job = nullptr;
  int pieces = 0;
  std::atomic<int> next{0};
  std::uint64_t generation = 0;
  int busy = 0;
  bool stopping = false;
};

}  // namespace engine
