#include "host/channels/recent_intervals.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace PendrelHost {

namespace {
constexpr std::size_t kFewestIntervals = 3;
// A rhythm is told by comparing each interval with the one, two and three before it.
constexpr std::size_t kPatternLength = 3;
constexpr std::size_t kFewestToPredict = 4;
// Of the median: how far a rhythm's interval may lie from the one it repeats. Sinus rhythm,
// even with a deep respiratory swing, changes by a few hundredths from beat to beat;
// fibrillation's intervals, drawn afresh each time with a spread of a fifth or more of their
// mean, differ from any earlier one by about that much.
constexpr double kUnpredicted = 0.1;
}  // namespace

void RecentIntervals::Add(int64_t tick) {
  m_ticks[m_next] = tick;
  m_next = (m_next + 1) % kTicks;
  m_count = std::min(m_count + 1, kTicks);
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
  const std::size_t count = InOrder(intervals);
  const std::optional<double> median = Median();
  if (count < kFewestToPredict || !median) return false;
  // For each interval after the first two, how far it lies from the nearest of the ones a
  // pattern of up to three would repeat.
  std::array<int64_t, kTicks - 1> errors{};
  std::size_t predicted = 0;
  for (std::size_t i = 2; i < count; ++i) {
    int64_t error = std::numeric_limits<int64_t>::max();
    for (std::size_t lag = 1; lag <= std::min(i, kPatternLength); ++lag) {
      error = std::min(error, std::abs(intervals[i] - intervals[i - lag]));
    }
    errors[predicted++] = error;
  }
  const auto middle = errors.begin() + static_cast<std::ptrdiff_t>(predicted / 2);
  std::nth_element(errors.begin(), middle, errors.begin() + static_cast<std::ptrdiff_t>(predicted));
  return static_cast<double>(*middle) >= kUnpredicted * *median;
}

}  // namespace PendrelHost
