/*
 * Serves a stage's values from the shared block cache, computing a whole block through Compute
 * only when the cache lacks it or holds fewer ticks than a read needs. Read walks a span block by
 * block and fills ticks past a block's computed values with NaN. Held computes the block and Kept
 * only looks, and both hand out views into the cached values. The node takes an owner number from
 * the cache when built, uses it in every key and drops it when destroyed.
 */
#include "host/channels/cached_signal_node.h"

#include <algorithm>
#include <limits>

namespace PendrelHost {

CachedSignalNode::CachedSignalNode(std::shared_ptr<BlockCache> cache)
    : m_cache(std::move(cache)), m_owner(m_cache->NewOwner()) {}

CachedSignalNode::~CachedSignalNode() { m_cache->DropOwner(m_owner); }

void CachedSignalNode::Read(std::size_t record, int64_t start, std::span<float> values) {
  const int64_t end = start + static_cast<int64_t>(values.size());
  for (int64_t tick = start; tick < end;) {
    const int64_t block = tick / kBlockTicks;
    const int64_t blockStart = block * kBlockTicks;
    // stop ends this pass at the block's end or the read's end. With blocks of 1000 ticks, start
    // 900 and 200 values, the passes cover [900, 1000) and then [1000, 1100).
    const int64_t stop = std::min(end, blockStart + kBlockTicks);
    const BlockValues& data = Block(record, block, stop - blockStart);
    // A block computed while the record was shorter may still hold fewer values than stop -
    // blockStart.
    const int64_t known = std::min(stop, blockStart + static_cast<int64_t>(data.size()));
    float* out = values.data() + (tick - start);
    if (known > tick) out = std::copy(data.begin() + (tick - blockStart), data.begin() + (known - blockStart), out);
    // Ticks past known, beyond what is available, read as NaN.
    std::fill(out, values.data() + (stop - start), std::numeric_limits<float>::quiet_NaN());
    tick = stop;
  }
}

namespace {

// The run [start, start + count) of the block that starts at `blockStart`, where the block
// holds all of it; empty where it does not.
std::span<const float> RunOf(const BlockValues* block, int64_t blockStart, int64_t start,
                             std::size_t count) {
  const int64_t end = start + static_cast<int64_t>(count);
  if (!block || start < blockStart || end > blockStart + static_cast<int64_t>(block->size())) {
    return {};
  }
  return std::span<const float>(*block).subspan(static_cast<std::size_t>(start - blockStart), count);
}

}  // namespace

std::span<const float> CachedSignalNode::Held(std::size_t record, int64_t start, std::size_t count) {
  const int64_t block = start / kBlockTicks, blockStart = block * kBlockTicks;
  const int64_t end = start + static_cast<int64_t>(count);
  // Empty for a negative start, for no ticks, or for a run that reaches into the next block.
  if (start < 0 || count == 0 || end > blockStart + kBlockTicks) return {};
  return RunOf(&Block(record, block, end - blockStart), blockStart, start, count);
}

std::span<const float> CachedSignalNode::Kept(std::size_t record, int64_t start, std::size_t count) {
  if (start < 0 || count == 0) return {};
  const int64_t block = start / kBlockTicks;
  // Computes nothing, so a block that is not cached, or is cached too short, gives an empty span.
  return RunOf(m_cache->Find({m_owner, record, block}), block * kBlockTicks, start, count);
}

const BlockValues& CachedSignalNode::Block(std::size_t record, int64_t block, int64_t needed) {
  const BlockCache::Key key{m_owner, record, block};
  // A cached block that is too short is computed again in full rather than extended.
  if (const BlockValues* found = m_cache->Find(key); found && static_cast<int64_t>(found->size()) >= needed) {
    return *found;
  }
  const int64_t blockStart = block * kBlockTicks;
  const int64_t available = Extent(record).available;
  // Ranges from 0, when the block starts at or past the available extent, up to a whole block.
  const int64_t count = std::clamp<int64_t>(available - blockStart, 0, kBlockTicks);
  BlockValues values = m_cache->Take(static_cast<std::size_t>(count));
  // An empty block is stored as well, without calling Compute.
  if (count > 0) Compute(record, blockStart, values);
  return m_cache->Store(key, std::move(values));
}

}  // namespace PendrelHost
