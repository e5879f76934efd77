#include "host/channels/recent_intervals.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace PendrelHost {

namespace {
constexpr std::size_t kFewestIntervals = 3;
// Of the median: how far an interval lies from the one before it, for half of them at least,
// in a rhythm that cannot predict it. Sinus rhythm, even with a deep respiratory swing, changes
// by a few hundredths from beat to beat, and a rhythm interrupted now and then by an ectopic
// beat keeps most intervals so; fibrillation's intervals, drawn afresh with a spread of a
// fifth or more of their mean, lie about that far from each other, and so do an alternation's.
constexpr double kUnpredicted = 0.1;
// An alternation repeats itself: each interval lies within this part of the median of the one
// two or three before it, where fibrillation's, drawn afresh, rarely do.
constexpr double kRepeated = 0.07;
}  // namespace

void RecentIntervals::Add(int64_t tick) {
  m_ticks[m_next] = tick;
  m_next = (m_next + 1) % kTicks;
  m_count = std::min(m_count + 1, kTicks);
  m_median.known = m_longest.known = m_irregular.known = false;
}

namespace {
template <typename T, typename Find>
const T& Remembered(T& value, bool& known, Find find) {
  if (!known) value = find();
  known = true;
  return value;
}
}  // namespace

std::optional<double> RecentIntervals::Median() const {
  return Remembered(m_median.value, m_median.known, [this] { return FindMedian(); });
}

std::optional<double> RecentIntervals::Longest() const {
  return Remembered(m_longest.value, m_longest.known, [this] { return FindLongest(); });
}

bool RecentIntervals::Irregular() const {
  return Remembered(m_irregular.value, m_irregular.known, [this] { return FindIrregular(); });
}

std::size_t RecentIntervals::InOrder(std::array<int64_t, kTicks - 1>& intervals) const {
  if (m_count < 2) return 0;
  const std::size_t count = m_count - 1;
  const std::size_t oldest = (m_next + kTicks - m_count) % kTicks;
  for (std::size_t i = 0; i < count; ++i) {
    intervals[i] = m_ticks[(oldest + i + 1) % kTicks] - m_ticks[(oldest + i) % kTicks];
  }
  return count;
}

std::size_t RecentIntervals::Sorted(std::array<int64_t, kTicks - 1>& intervals) const {
  const std::size_t count = InOrder(intervals);
  std::sort(intervals.begin(), intervals.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

std::optional<double> RecentIntervals::FindMedian() const {
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = Sorted(intervals);
  if (count < kFewestIntervals) return std::nullopt;
  const std::size_t middle = count / 2;
  return count % 2 ? static_cast<double>(intervals[middle])
                   : 0.5 * static_cast<double>(intervals[middle - 1] + intervals[middle]);
}

std::optional<double> RecentIntervals::FindLongest() const {
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = Sorted(intervals);
  if (count < kFewestIntervals) return std::nullopt;
  return static_cast<double>(intervals[count - 1]);
}

bool RecentIntervals::FindIrregular() const {
  const std::optional<double> median = Median();
  if (!median) return false;
  const std::optional<double> change = MedianChange(1, 1);
  return change && *change >= kUnpredicted * *median && !Repeats(*median);
}

bool RecentIntervals::Repeats(double median) const {
  const std::optional<double> change = MedianChange(2, 3);
  return change && *change < kRepeated * median;
}

std::optional<double> RecentIntervals::MedianChange(std::size_t fewestBack,
                                                    std::size_t mostBack) const {
  std::array<int64_t, kTicks - 1> intervals{};
  const std::size_t count = InOrder(intervals);
  std::array<int64_t, kTicks - 1> changes{};
  std::size_t compared = 0;
  for (std::size_t i = fewestBack; i < count; ++i) {
    int64_t change = std::numeric_limits<int64_t>::max();
    for (std::size_t back = fewestBack; back <= std::min(i, mostBack); ++back) {
      change = std::min(change, std::abs(intervals[i] - intervals[i - back]));
    }
    changes[compared++] = change;
  }
  if (compared < kFewestIntervals) return std::nullopt;
  const auto middle = changes.begin() + static_cast<std::ptrdiff_t>(compared / 2);
  std::nth_element(changes.begin(), middle, changes.begin() + static_cast<std::ptrdiff_t>(compared));
  return static_cast<double>(*middle);
}

}  // namespace PendrelHost
