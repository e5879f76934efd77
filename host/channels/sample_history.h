// The recent samples of a stream fed in order, kept in chunks so that dropping the oldest moves
// nothing: what the beat peak selector looks back on to weigh a candidate against its
// surroundings. Its owner feeds it and drops what it no longer needs.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace PendrelHost {

class SampleHistory {
 public:
  // The samples from `firstTick` on, which follow the ones held (or begin the history).
  void Append(int64_t firstTick, std::span<const float> values);
  // Lets go of whole chunks that end at or before `tick`.
  void DropBefore(int64_t tick);

  int64_t Start() const { return m_chunks.empty() ? m_end : m_chunks.front().start; }
  int64_t End() const { return m_end; }
  // The samples [from, from + out.size()), all within [Start(), End()).
  void Copy(int64_t from, std::span<float> out) const;
  // The lowest number among the samples [from, to), all within [Start(), End()); +infinity
  // where there is none.
  float Lowest(int64_t from, int64_t to) const;

 private:
  struct Chunk {
    int64_t start;
    std::vector<float> values;
  };

  std::deque<Chunk> m_chunks;
  int64_t m_end = 0;
};

}  // namespace PendrelHost
