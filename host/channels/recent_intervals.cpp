#include "host/channels/recent_intervals.h"

#include <algorithm>

namespace PendrelHost {

namespace {
constexpr std::size_t kFewestIntervals = 3;
// Of the median: the spread of the middle half of intervals that a rhythm does not reach.
// Sinus rhythm, even with a deep respiratory swing, keeps its middle half within a tenth or so
// of the median; fibrillation's intervals spread over a quarter and more.
constexpr double kIrregularSpread = 0.2;
}  // namespace

void RecentIntervals::Add(int64_t tick) {
  m_ticks[m_next] = tick;
  m_next = (m_next + 1) % kTicks;
  m_count = std::min(m_count + 1, kTicks);
}

std::size_t RecentIntervals::Sorted(std::array<int64_t, kTicks - 1>& intervals) const {
  if (m_count < 2) return 0;
  const std::size_t count = m_count - 1;
  const std::size_t oldest = (m_next + kTicks - m_count) % kTicks;
  for (std::size_t i = 0; i < count; ++i) {
    intervals[i] = m_ticks[(oldest + i + 1) % kTicks] - m_ticks[(oldest + i) % kTicks];
  }
  std::sort(intervals.begin(), intervals.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

std::optional<double> RecentIntervals::Median() const {
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = Sorted(intervals);
  if (count < kFewestIntervals) return std::nullopt;
  const std::size_t middle = count / 2;
  return count % 2 ? static_cast<double>(intervals[middle])
                   : 0.5 * static_cast<double>(intervals[middle - 1] + intervals[middle]);
}

std::optional<double> RecentIntervals::Longest() const {
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = Sorted(intervals);
  if (count < kFewestIntervals) return std::nullopt;
  return static_cast<double>(intervals[count - 1]);
}

bool RecentIntervals::Irregular() const {
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = Sorted(intervals);
  const std::optional<double> median = Median();
  if (!median) return false;
  const double spread = static_cast<double>(intervals[count - 1 - count / 4] - intervals[count / 4]);
  return spread >= kIrregularSpread * *median;
}

}  // namespace PendrelHost
