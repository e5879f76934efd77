/*
 * Keeps the newest eight sizes in a ring, overwriting the oldest, and gives their median.
 */
#include "analysis/detection/recent_complex_sizes.h"

#include <algorithm>

namespace Rhyth {

void RecentComplexSizes::Add(float size) {
  m_sizes[m_next] = size;
  m_next = (m_next + 1) % kComplexes;
  m_count = std::min(m_count + 1, kComplexes);
}

std::optional<float> RecentComplexSizes::Median() const {
  if (m_count == 0) return std::nullopt;
  std::array<float, kComplexes> sizes = m_sizes;
  // With an even count this is the upper middle: four sizes give the third smallest.
  const auto middle = sizes.begin() + std::ptrdiff_t(m_count / 2);
  std::nth_element(sizes.begin(), middle, sizes.begin() + std::ptrdiff_t(m_count));
  return *middle;
}

}  // namespace Rhyth
