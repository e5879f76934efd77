// The rhythm of the last few of a sequence of events: the median of the intervals between
// them, the longest, and whether there is no rhythm to predict the next from (as in atrial
// fibrillation). A rhythm need not be steady to be predictable: a rhythm interrupted now and
// then by an ectopic beat keeps most intervals near their median, and beats that alternate
// between a short and a long interval (bigeminy), or repeat a pattern of three (trigeminy),
// foretell each interval by the one two or three back. The beat peak selector keeps one to tell a gap that misses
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
  // Whether no rhythm predicts them: for half of them at least, an interval lies a tenth of
  // their median or more from the one before it, and they do not repeat a pattern of two or
  // three. False before four are known.
  bool Irregular() const;

 private:
  static constexpr std::size_t kTicks = 9;
  // Median(), Longest() and Irregular(), asked for far more often than the intervals change:
  // each found once after a change, when it is first asked for.
  template <typename T>
  struct Known {
    T value{};
    bool known = false;
  };
  // The known intervals, oldest first, and how many there are.
  std::size_t InOrder(std::array<int64_t, kTicks - 1>& intervals) const;
  // The same in increasing order.
  std::size_t Sorted(std::array<int64_t, kTicks - 1>& intervals) const;
  std::optional<double> FindMedian() const;
  std::optional<double> FindLongest() const;
  bool FindIrregular() const;
  // Whether each interval, for half of them at least, lies within 7 % of `median` of
  // the one two or three before it. False before five are known.
  bool Repeats(double median) const;
  // The median, over the intervals that have one, of how far each lies from the nearest of the
  // ones `fewestBack` to `mostBack` before it; nothing before three such are known.
  std::optional<double> MedianChange(std::size_t fewestBack, std::size_t mostBack) const;

  std::array<int64_t, kTicks> m_ticks{};  // a ring, the newest at m_next - 1
  std::size_t m_next = 0;
  std::size_t m_count = 0;
  mutable Known<std::optional<double>> m_median;
  mutable Known<std::optional<double>> m_longest;
  mutable Known<bool> m_irregular;
};

}  // namespace PendrelHost
