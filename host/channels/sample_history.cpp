#include "host/channels/sample_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/channels/float_lanes.h"

namespace PendrelHost {

namespace {
// Small pieces, as a sample at a time while a record grows, join the last chunk up to this.
constexpr std::size_t kChunkSamples = 4096;

// The lowest of the values and `lowest`, eight lanes at a time in vector instructions; a NaN
// is never lower. Lane k takes the values at k, k + 8, ..., lane 0 the last few too, and the
// first lowest lane is the lowest.
__attribute__((target_clones("avx2", "default")))
float LowestOf(std::span<const float> values, float lowest) {
  FloatLanes lanes;
  for (std::size_t k = 0; k < 8; ++k) lanes[k] = lowest;
  std::size_t i = 0;
  for (; i + 8 <= values.size(); i += 8) {
    FloatLanes v;
    std::memcpy(&v, values.data() + i, sizeof v);
    lanes = v < lanes ? v : lanes;
  }
  float first = lanes[0];
  for (; i < values.size(); ++i) first = values[i] < first ? values[i] : first;
  float result = first;
  for (std::size_t k = 1; k < 8; ++k) result = lanes[k] < result ? lanes[k] : result;
  return result;
}
}  // namespace

void SampleHistory::Append(int64_t firstTick, std::span<const float> values) {
  if (m_chunks.empty()) m_end = firstTick;
  if (m_chunks.empty() || m_chunks.back().values.size() + values.size() > kChunkSamples) {
    m_chunks.push_back({firstTick, {}});
    m_chunks.back().values.reserve(std::max(kChunkSamples, values.size()));
  }
  std::vector<float>& last = m_chunks.back().values;
  last.insert(last.end(), values.begin(), values.end());
  m_end = firstTick + static_cast<int64_t>(values.size());
}

void SampleHistory::DropBefore(int64_t tick) {
  while (!m_chunks.empty() &&
         m_chunks.front().start + static_cast<int64_t>(m_chunks.front().values.size()) <= tick) {
    m_chunks.pop_front();
  }
}

void SampleHistory::Copy(int64_t from, std::span<float> out) const {
  auto chunk = std::upper_bound(m_chunks.begin(), m_chunks.end(), from,
                                [](int64_t tick, const Chunk& c) { return tick < c.start; });
  std::size_t done = 0;
  for (--chunk; done < out.size(); ++chunk) {
    const int64_t at = from + static_cast<int64_t>(done);
    const auto offset = static_cast<std::size_t>(at - chunk->start);
    const std::size_t count = std::min(out.size() - done, chunk->values.size() - offset);
    std::copy_n(chunk->values.begin() + static_cast<std::ptrdiff_t>(offset), count,
                out.begin() + static_cast<std::ptrdiff_t>(done));
    done += count;
  }
}

float SampleHistory::Lowest(int64_t from, int64_t to) const {
  auto chunk = std::upper_bound(m_chunks.begin(), m_chunks.end(), from,
                                [](int64_t tick, const Chunk& c) { return tick < c.start; });
  float lowest = INFINITY;
  for (--chunk; from < to; ++chunk) {
    const auto offset = static_cast<std::size_t>(from - chunk->start);
    const std::size_t count =
        std::min(static_cast<std::size_t>(to - from), chunk->values.size() - offset);
    lowest = LowestOf(std::span<const float>(chunk->values).subspan(offset, count), lowest);
    from += static_cast<int64_t>(count);
  }
  return lowest;
}

}  // namespace PendrelHost
