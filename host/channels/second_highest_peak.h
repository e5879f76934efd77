// The second-highest of the peaks in a window that slides forward over peaks in tick order (the
// highest when the window holds one; nothing when it holds none): the peak level of the
// peak-level normalisation. It reads the peaks it is given, which its owner (one pass of a stage
// over a block) keeps for as long as it slides.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "host/channels/window_peaks.h"

namespace PendrelHost {

class SecondHighestPeak {
 public:
  explicit SecondHighestPeak(const std::vector<SamplePeak>& peaks) : m_peaks(peaks) {}

  // Of the peaks at ticks [from, to); both only grow from one call to the next. Asked for every
  // tick of a block, so it is inline.
  const SamplePeak* In(int64_t from, int64_t to) {
    std::size_t first = m_first, end = m_end;
    while (first < m_peaks.size() && m_peaks[first].tick < from) ++first;
    end = std::max(end, first);
    while (end < m_peaks.size() && m_peaks[end].tick < to) ++end;
    if (first != m_first || end != m_end || !m_known) Choose(first, end);
    return m_chosen;
  }
  // After In(from, to): for how many steps s >= 1 In(from + s', to + s') gives the same peak
  // for every s' < s, as it holds the same peaks until a peak leaves or enters the window.
  int64_t Holds(int64_t from, int64_t to) const {
    int64_t steps = std::numeric_limits<int64_t>::max();
    if (m_first < m_peaks.size()) steps = std::min(steps, m_peaks[m_first].tick - from + 1);
    if (m_end < m_peaks.size()) steps = std::min(steps, m_peaks[m_end].tick - to + 1);
    return steps;
  }

 private:
  void Choose(std::size_t first, std::size_t end);

  const std::vector<SamplePeak>& m_peaks;
  std::size_t m_first = 0;
  std::size_t m_end = 0;
  bool m_known = false;
  const SamplePeak* m_chosen = nullptr;
};

}  // namespace PendrelHost
