#include "host/channels/sample_history.h"

#include <algorithm>

namespace PendrelHost {

namespace {
// Small pieces, as a sample at a time while a record grows, join the last chunk up to this.
constexpr std::size_t kChunkSamples = 4096;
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

}  // namespace PendrelHost
