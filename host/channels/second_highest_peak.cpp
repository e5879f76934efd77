/*
 * Chooses the peak SecondHighestPeak::In returns, in one pass over the peaks [first, end) that
 * keeps the two highest seen.
 */
#include "host/channels/second_highest_peak.h"

namespace PendrelHost {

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
  // One peak gives that peak; none gives null.
  m_chosen = second ? second : highest;
}

}  // namespace PendrelHost
