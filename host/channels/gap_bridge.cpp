#include "host/channels/gap_bridge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/channels/mirrored_read.h"

namespace PendrelHost {

namespace {

bool IsMissing(float value) { return std::isnan(value); }

}  // namespace

GapBridge::GapBridge(int64_t reach)
    : m_reach(std::max<int64_t>(reach, 0)), m_margin(2 * std::max<int64_t>(reach, 0) + 2) {}

void GapBridge::Read(SignalNode& input, std::size_t record, int64_t from, std::span<float> values) {
  m_gaps.clear();
  ReadMirrored(input, record, from, values);
  if (std::none_of(values.begin(), values.end(), IsMissing)) return;
  // The edges of the gaps may lie outside the values asked for: read around them.
  m_aroundFirst = from - m_margin;
  m_around.resize(values.size() + 2 * static_cast<std::size_t>(m_margin));
  ReadMirrored(input, record, m_aroundFirst, m_around);
  BridgeAround();
  std::copy_n(m_around.begin() + m_margin, values.size(), values.begin());
}

void GapBridge::BridgeAround() {
  const auto size = static_cast<int64_t>(m_around.size());
  const auto at = [&](int64_t i) -> float& { return m_around[static_cast<std::size_t>(i)]; };
  for (int64_t begin = 0; begin < size;) {
    if (!IsMissing(at(begin))) {
      ++begin;
      continue;
    }
    int64_t end = begin;
    while (end < size && IsMissing(at(end))) ++end;
    m_gaps.push_back({m_aroundFirst + begin, m_aroundFirst + end});
    const bool leftKnown = begin > 0, rightKnown = end < size;
    const double left = leftKnown ? at(begin - 1) : 0.0, right = rightKnown ? at(end) : 0.0;
    const int64_t length = end - begin;
    for (int64_t i = begin; i < end; ++i) {
      if (leftKnown && rightKnown && length <= 2 * m_reach) {
        // A short gap: the straight line between its edges.
        at(i) = static_cast<float>(left + (right - left) * static_cast<double>(i - begin + 1) /
                                              static_cast<double>(length + 1));
        continue;
      }
      // A long one: the nearer edge's value. An edge past the ends read is farther than the
      // margin, and a tick that far from both edges reaches no output outside the gap.
      const int64_t toLeft = leftKnown ? i - begin + 1 : std::numeric_limits<int64_t>::max();
      const int64_t toRight = rightKnown ? end - i : std::numeric_limits<int64_t>::max();
      at(i) = static_cast<float>(toLeft <= toRight ? left : right);
    }
    begin = end;
  }
}

void GapBridge::MarkGaps(int64_t first, std::span<float> values) const {
  const int64_t last = first + static_cast<int64_t>(values.size());
  for (const Gap& gap : m_gaps) {
    const int64_t begin = std::max(gap.begin, first), end = std::min(gap.end, last);
    if (begin < end) {
      std::fill(values.begin() + (begin - first), values.begin() + (end - first),
                std::numeric_limits<float>::quiet_NaN());
    }
  }
}

}  // namespace PendrelHost
