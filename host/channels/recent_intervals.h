// The rhythm of the last few of a sequence of events: the median of the intervals between
// them. The beat peak selector keeps one to tell a gap that misses a beat, and an interval
// that an extra peak splits, from the intervals of the rhythm. Its owner adds event ticks in
// order and keeps it as long as the sequence.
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

 private:
  static constexpr std::size_t kTicks = 9;
  std::array<int64_t, kTicks> m_ticks{};  // a ring, the newest at m_next - 1
  std::size_t m_next = 0;
  std::size_t m_count = 0;
};

}  // namespace PendrelHost
