// A few threads kept for work that splits into many small, independent
// pieces: the pieces' numbers are handed out one at a time to the pool's
// threads and, once it calls Finish, the calling thread. Start returns at
// once, so the caller can go on with other work while the threads begin;
// ForEach is Start and Finish together. Where the build has no threads (the
// web without them) Finish does all the pieces on the calling thread.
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
  using Work = std::function<void(int worker, int piece)>;

  // `helpers`: threads besides the caller's.
  explicit WorkerPool(int helpers);
  // Finishes the job under way first.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The caller and the helpers: workers are numbered from 0 (the caller) up.
  int Workers() const { return int(threads.size()) + 1; }
  int Helpers() const { return int(threads.size()); }

  // Begins calling work(worker, piece) once for each piece in [0, count);
  // a job under way is finished first.
  void Start(int count, Work work);
  // The calling thread takes the pieces left, and returns when all are done.
  void Finish();
  // Hands out no more pieces and waits for those begun.
  void Cancel();
  bool Busy() const { return active; }
  void ForEach(int count, Work work) {
    Start(count, std::move(work));
    Finish();
  }

  // The cores this process may run on (its affinity where the system says).
  static int AvailableCores();

 private:
  void Serve(int worker);
  void Drain(int worker);

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  Work job;
  int pieces = 0;
  std::atomic<int> next{0};
  std::uint64_t generation = 0;
  int busy = 0;  // helpers still on the job
  bool stopping = false;
  bool active = false;  // a job was started and not yet finished
};

}  // namespace engine
