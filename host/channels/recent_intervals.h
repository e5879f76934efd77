// The rhythm of the last few of a sequence of events: the median of the intervals between
// them, the longest, and whether they vary so much that there is no rhythm to predict the next
// from (as in atrial fibrillation). The beat peak selector keeps one to tell a gap that misses
// a beat, and an interval that an extra peak splits, from the intervals of the rhythm. Its owner
// adds event ticks in order and keeps it as long as the sequence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace PendrelHost {

class RecentIntervals {
 public:
  void Add(int64_t tick);
  // The median of the last eight intervals, in ticks; nothing before three are known.
  std::optional<double> Median() const;
  // The longest of them, in ticks; nothing before three are known.
  std::optional<double> Longest() const;
  // Whether their middle half spreads over a fifth of their median or more: no rhythm to
  // predict the next interval from. False before three are known.
  bool Irregular() const;

 private:
  static constexpr std::size_t kTicks = 9;
  // The known intervals in increasing order, and how many there are.
  std::size_t Sorted(std::array<int64_t, kTicks - 1>& intervals) const;

  std::array<int64_t, kTicks> m_ticks{};  // a ring, the newest at m_next - 1
  std::size_t m_next = 0;
  std::size_t m_count = 0;
};

}  // namespace PendrelHost
