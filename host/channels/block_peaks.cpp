#include "host/channels/block_peaks.h"

#include <algorithm>
#include <cmath>

#include "host/channels/mirrored_read.h"

namespace PendrelHost {

namespace {

// Whether a value is NaN: most stretches hold none, which is told eight values at a time
// without a branch a value.
__attribute__((target_clones("avx2", "default"), optimize("no-trapping-math")))
bool AnyMissing(std::span<const float> values) {
  int missing = 0;
  for (const float v : values) missing |= v != v ? 1 : 0;
  return missing != 0;
}

}  // namespace

const std::vector<SamplePeak>& BlockPeaks::Find(SignalNode& input, std::size_t record, int64_t from,
                                                int64_t to) {
  const bool kept = m_record == record && m_from <= from && from <= m_final;
  if (!kept) {
    m_peaks.clear();
    m_gaps.clear();
  }
  const auto before = [](const SamplePeak& peak, int64_t tick) { return peak.tick < tick; };
  // The kept peaks from `from` on, up to where they are final.
  m_peaks.erase(m_peaks.begin(), std::lower_bound(m_peaks.begin(), m_peaks.end(), from, before));
  m_peaks.erase(std::lower_bound(m_peaks.begin(), m_peaks.end(), kept ? m_final : from, before),
                m_peaks.end());
  const int64_t searched = kept ? std::min(m_final, to) : from;
  KeepGaps(from, searched);
  if (searched < to) {
    m_values.resize(static_cast<std::size_t>(to - searched + 2 * m_reach));
    ReadMirrored(input, record, searched - m_reach, m_values);
    const std::vector<SamplePeak>& found = m_finder.Find(m_values, searched - m_reach, m_reach);
    m_peaks.insert(m_peaks.end(), found.begin(), found.end());
    AddGaps(searched, std::span<const float>(m_values).subspan(static_cast<std::size_t>(m_reach),
                                                              static_cast<std::size_t>(to - searched)));
  }
  // A peak is final once the samples within its reach are: all of a closed record's.
  const RecordExtent extent = input.Extent(record);
  m_record = record;
  m_from = from;
  m_final = extent.final ? to : std::min(to, extent.available - m_reach);
  return m_peaks;
}

void BlockPeaks::KeepGaps(int64_t from, int64_t to) {
  std::vector<Gap> kept;
  for (const Gap& gap : m_gaps) {
    const Gap within{std::max(gap.begin, from), std::min(gap.end, to)};
    if (within.begin < within.end) kept.push_back(within);
  }
  m_gaps.swap(kept);
}

void BlockPeaks::AddGaps(int64_t first, std::span<const float> values) {
  if (!AnyMissing(values)) return;
  for (std::size_t i = 0; i < values.size();) {
    if (!std::isnan(values[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < values.size() && std::isnan(values[i])) ++i;
    m_gaps.push_back({first + static_cast<int64_t>(begin), first + static_cast<int64_t>(i)});
  }
}

}  // namespace PendrelHost
