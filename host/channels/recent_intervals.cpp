#include "host/channels/recent_intervals.h"

#include <algorithm>

namespace PendrelHost {

namespace {
constexpr std::size_t kFewestIntervals = 3;
}  // namespace

void RecentIntervals::Add(int64_t tick) {
  m_ticks[m_next] = tick;
  m_next = (m_next + 1) % kTicks;
  m_count = std::min(m_count + 1, kTicks);
}

std::optional<double> RecentIntervals::Median() const {
  if (m_count < kFewestIntervals + 1) return std::nullopt;
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = m_count - 1;
  const std::size_t oldest = (m_next + kTicks - m_count) % kTicks;
  for (std::size_t i = 0; i < count; ++i) {
    intervals[i] = m_ticks[(oldest + i + 1) % kTicks] - m_ticks[(oldest + i) % kTicks];
  }
  const auto end = intervals.begin() + static_cast<std::ptrdiff_t>(count);
  std::sort(intervals.begin(), end);
  const std::size_t middle = count / 2;
  return count % 2 ? static_cast<double>(intervals[middle])
                   : 0.5 * static_cast<double>(intervals[middle - 1] + intervals[middle]);
}

}  // namespace PendrelHost
