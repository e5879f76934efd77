// Independent tasks shared out over threads: for work that takes long on one processor and
// splits into parts whose results do not depend on which thread computed them or when.
#pragma once

#include <cstddef>
#include <functional>

namespace Rhyth {

// The threads worth running at once on this machine: at least 1.
unsigned AvailableWorkers();

// Runs task(0) .. task(count - 1), each once, on up to `workers` threads, the calling one among
// them, and returns when all have ended. The first exception a task throws is thrown here once
// every thread has ended; the tasks not yet begun then are not run.
void RunTasks(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& task);

}  // namespace Rhyth
