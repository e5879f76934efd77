// The second-highest of the peaks in a window that slides forward over peaks in tick order (the
// highest when the window holds one; nothing when it holds none): the peak level of the
// peak-level normalisation. It reads the peaks it is given, which its owner (one pass of a stage
// over a block) keeps for as long as it slides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/channels/window_peaks.h"

namespace PendrelHost {

class SecondHighestPeak {
 public:
  explicit SecondHighestPeak(const std::vector<SamplePeak>& peaks) : m_peaks(peaks) {}

  // Of the peaks at ticks [from, to); both only grow from one call to the next.
  const SamplePeak* In(int64_t from, int64_t to);

 private:
  void Choose(std::size_t first, std::size_t end);

  const std::vector<SamplePeak>& m_peaks;
  std::size_t m_first = 0;
  std::size_t m_end = 0;
  bool m_known = false;
  const SamplePeak* m_chosen = nullptr;
};

}  // namespace PendrelHost
