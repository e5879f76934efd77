/*
 * Keeps the last eight beat heights in a ring and scales a height by their median, which a copy of
 * the ring is partly sorted to find.
 */
#include "host/channels/recent_beat_level.h"

#include <algorithm>

namespace PendrelHost {

void RecentBeatLevel::Add(double height) {
  m_heights[m_next] = height;
  m_next = (m_next + 1) % kBeats;
  m_count = std::min(m_count + 1, kBeats);
}

double RecentBeatLevel::Relative(double height) const {
  if (m_count == 0) return 0.0;
  std::array<double, kBeats> heights = m_heights;
  // Of an even count, the upper of the two middle heights: with four known, index 2, the third
  // lowest.
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(m_count / 2);
  std::nth_element(heights.begin(), middle, heights.begin() + static_cast<std::ptrdiff_t>(m_count));
  return *middle > 0.0 ? height / *middle : 0.0;
}

}  // namespace PendrelHost
