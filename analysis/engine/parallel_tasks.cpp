/*
 * Runs numbered tasks on helper threads and the calling thread, each claiming the next index from
 * a shared atomic counter until the indices run out. A task's exception is caught under a mutex,
 * only the first is kept, and a shared flag stops further claims. That exception is rethrown after
 * every helper is joined.
 */
#include "analysis/engine/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Rhyth {

unsigned AvailableWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

void RunTasks(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& task) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr first;
  std::mutex firstMutex;
  const auto work = [&] {
    for (std::size_t k; !failed && (k = next++) < count;) {
      try {
        task(k);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(firstMutex);
        if (!first) first = std::current_exception();
        failed = true;
      }
    }
  };
  // The caller is one of the workers, so helpers are one fewer than min(workers, count): 8 workers
  // and 3 tasks start 2 helpers, 0 workers count as 1, and 0 tasks start none.
  const std::size_t helpers = std::min<std::size_t>(std::max(1u, workers), count) - (count > 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  try {
    for (std::size_t h = 0; h < helpers; ++h) threads.emplace_back(work);
  } catch (...) {
    // A thread that cannot be started leaves its share to those that run.
  }
  work();
  for (std::thread& thread : threads) thread.join();
  if (first) std::rethrow_exception(first);
}

}  // namespace Rhyth
