// Tasks shared out over threads: each runs once whatever the threads, and a task's failure
// reaches the caller.
#include "analysis/engine/parallel_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// Covers zero tasks, zero workers and more workers than tasks. Each task increments its own atomic
// counter, so a task that runs twice or is skipped shows a count other than 1.
TEST(RunTasks, RunsEachTaskOnceOnAnyNumberOfThreads) {
  for (const std::size_t count : {0u, 1u, 7u, 200u}) {
    for (const unsigned workers : {0u, 1u, 3u, 64u}) {
      std::vector<std::atomic<int>> runs(count);
      Rhyth::RunTasks(count, workers, [&](std::size_t k) { ++runs[k]; });
      for (std::size_t k = 0; k < count; ++k) {
        EXPECT_EQ(runs[k].load(), 1) << count << " tasks, " << workers << " workers, task " << k;
      }
    }
  }
}

TEST(RunTasks, AFailingTaskIsThrownToTheCaller) {
  for (const unsigned workers : {1u, 4u}) {
    std::atomic<int> ran{0};
    EXPECT_THROW(Rhyth::RunTasks(50, workers,
                                 [&](std::size_t k) {
                                   ++ran;
                                   if (k == 10) throw std::runtime_error("task 10");
                                 }),
                 std::runtime_error);
    // At least 11 tasks, as many as the indices 0 to 10, must have run before the failure of task
    // 10 reaches the caller.
    EXPECT_GE(ran.load(), 11);
  }
}

}  // namespace
