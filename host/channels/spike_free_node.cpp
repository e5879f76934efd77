#include "host/channels/spike_free_node.h"

#include <algorithm>
#include <cmath>

#include "host/channels/mirrored_read.h"
#include "host/channels/record_extent.h"

namespace PendrelHost {

namespace {

// Of the cutoff's period.
constexpr double kWidestSpike = 1.0 / 8.0;
constexpr double kAround = 1.5;
// A spike stands this many times the steepest step around it away from the samples around it,
// and comes back to within this part of how far it stood.
constexpr double kAboveSteps = 3.0;

// The largest of each `width` values from each index on (van Herk and Gil-Werman): `out` holds
// values.size() - width + 1 maxima.
void RunningMaxima(std::span<const float> values, std::size_t width, std::vector<float>& out) {
  const std::size_t n = values.size();
  out.assign(n >= width ? n - width + 1 : 0, 0.0f);
  if (out.empty()) return;
  std::vector<float> fromStart(n), toEnd(n);
  for (std::size_t start = 0; start < n; start += width) {
    const std::size_t last = std::min(start + width, n) - 1;
    fromStart[start] = values[start];
    for (std::size_t j = start + 1; j <= last; ++j) fromStart[j] = std::max(fromStart[j - 1], values[j]);
    toEnd[last] = values[last];
    for (std::size_t j = last; j-- > start;) toEnd[j] = std::max(toEnd[j + 1], values[j]);
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::max(toEnd[i], fromStart[i + width - 1]);
}

}  // namespace

SpikeFreeNode::SpikeFreeNode(std::shared_ptr<SignalNode> input, double sampleRate, double cutoff)
    : m_input(std::move(input)),
      m_widest(static_cast<int64_t>(std::floor(kWidestSpike * sampleRate / cutoff))),
      m_around(std::max<int64_t>(1, std::llround(kAround * sampleRate / cutoff))),
      m_reach(m_widest > 0 ? m_widest + m_around + 2 : 0) {}

RecordExtent SpikeFreeNode::Extent(std::size_t record) {
  return ExtentWithLookAhead(m_input->Extent(record), m_reach);
}

void SpikeFreeNode::Read(std::size_t record, int64_t start, std::span<float> values) {
  if (m_widest == 0) {
    m_input->Read(record, start, values);
    return;
  }
  // The input from `first` on; a value's run and its surroundings lie within m_reach of it.
  const int64_t first = start - m_reach;
  m_samples.resize(values.size() + 2 * static_cast<std::size_t>(m_reach));
  ReadMirrored(*m_input, record, first, m_samples);
  const std::span<const float> x(m_samples);
  const auto n = static_cast<int64_t>(x.size());
  m_steps.resize(x.size() - 1);
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const float step = std::abs(x[i + 1] - x[i]);
    m_steps[i] = std::isnan(step) ? 0.0f : step;
  }
  RunningMaxima(m_steps, static_cast<std::size_t>(m_around), m_steepest);
  // Every run that could touch a value is weighed on the input as read, whatever was taken
  // before it, so that a value never depends on where its block starts.
  m_spike.assign(x.size(), false);
  for (int64_t i = m_reach - m_widest + 1; i <= n - m_reach - 1; ++i) {
    for (int64_t w = 1; w <= m_widest; ++w) {
      if (IsSpike(x, i, w)) {
        std::fill_n(m_spike.begin() + i, w, true);
        break;
      }
    }
  }
  // Each stretch of spike samples becomes the line between the samples around it.
  std::copy_n(x.begin() + m_reach, values.size(), values.begin());
  for (int64_t i = 0; i < n; ++i) {
    if (!m_spike[std::size_t(i)]) continue;
    int64_t end = i;
    while (end < n && m_spike[std::size_t(end)]) ++end;
    const float before = x[std::size_t(i - 1)], after = x[std::size_t(end)];
    for (int64_t k = i; k < end; ++k) {
      const int64_t v = k - m_reach;
      if (v < 0 || v >= int64_t(values.size())) continue;
      values[std::size_t(v)] = before + (after - before) * float(k - i + 1) / float(end - i + 1);
    }
    i = end;
  }
}

bool SpikeFreeNode::IsSpike(std::span<const float> x, int64_t i, int64_t w) const {
  const float before = x[std::size_t(i - 1)], after = x[std::size_t(i + w)];
  if (std::isnan(before) || std::isnan(after)) return false;
  const auto run = x.subspan(std::size_t(i), std::size_t(w));
  const auto [lowest, highest] = std::minmax_element(run.begin(), run.end());
  if (std::isnan(*lowest) || std::isnan(*highest)) return false;
  // How far the run stands from the nearer of the samples around it; below 0 unless it lies
  // wholly above both or wholly below both.
  const float stands = std::max(*lowest - std::max(before, after), std::min(before, after) - *highest);
  if (!(stands > kAboveSteps * std::abs(after - before))) return false;
  // The steepest steps around, before the step into it and after the step out, on the side
  // where they are gentler: a spike beside a steep wave (or beside its own mirror image at the
  // record's edge) still stands out on the other side, where the top of a narrow wave has its
  // steep slopes on both.
  const float steepest = std::min(m_steepest[std::size_t(i - 1 - m_around)],
                                  m_steepest[std::size_t(i + w)]);
  return stands > kAboveSteps * steepest;
}

}  // namespace PendrelHost
