#include "host/channels/second_highest_peak.h"

#include <algorithm>

namespace PendrelHost {

const SamplePeak* SecondHighestPeak::In(int64_t from, int64_t to) {
  std::size_t first = m_first, end = m_end;
  while (first < m_peaks.size() && m_peaks[first].tick < from) ++first;
  end = std::max(end, first);
  while (end < m_peaks.size() && m_peaks[end].tick < to) ++end;
  if (first != m_first || end != m_end || !m_known) Choose(first, end);
  return m_chosen;
}

void SecondHighestPeak::Choose(std::size_t first, std::size_t end) {
  m_first = first;
  m_end = end;
  m_known = true;
  const SamplePeak* highest = nullptr;
  const SamplePeak* second = nullptr;
  for (std::size_t i = first; i < end; ++i) {
    const SamplePeak* peak = &m_peaks[i];
    if (!highest || peak->value > highest->value) {
      second = highest;
      highest = peak;
    } else if (!second || peak->value > second->value) {
      second = peak;
    }
  }
  m_chosen = second ? second : highest;
}

}  // namespace PendrelHost
