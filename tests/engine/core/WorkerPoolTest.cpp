// The worker pool: every piece runs once, on a worker the pool names, each
// ForEach returns only when all of its pieces are done, and a pool is used
// again and again (as the planner does, a few times a level).
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core/WorkerPool.h"

TEST(WorkerPool, EveryPieceRunsOnceOnANamedWorker) {
  for (int helpers : {0, 1, 3}) {
    engine::WorkerPool pool(helpers);
    ASSERT_EQ(pool.Workers(), helpers + 1);
    for (int count : {0, 1, 2, 7, 500}) {
      for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        std::vector<int> workerOf(static_cast<std::size_t>(count), -1);
        pool.ForEach(count, [&](int worker, int piece) {
          runs[std::size_t(piece)].fetch_add(1);
          workerOf[std::size_t(piece)] = worker;
        });
        for (int piece = 0; piece < count; ++piece) {
          ASSERT_EQ(runs[std::size_t(piece)].load(), 1) << helpers << " helpers, piece " << piece << " of " << count;
          ASSERT_GE(workerOf[std::size_t(piece)], 0);
          ASSERT_LT(workerOf[std::size_t(piece)], pool.Workers());
        }
      }
    }
  }
}

TEST(WorkerPool, AWorkerOwnsWhatItTouchesDuringAPass) {
  // Per-worker sums without locks, as the planner keeps per-worker lists.
  engine::WorkerPool pool(2);
  std::vector<long> sums(std::size_t(pool.Workers()), 0);
  pool.ForEach(10000, [&](int worker, int piece) { sums[std::size_t(worker)] += piece; });
  long total = 0;
  for (long s : sums) total += s;
  EXPECT_EQ(total, 10000L * 9999L / 2);
  EXPECT_GE(engine::WorkerPool::AvailableCores(), 1);
}
