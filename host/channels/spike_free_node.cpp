#include "host/channels/spike_free_node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/channels/float_lanes.h"
#include "host/channels/mirrored_read.h"
#include "host/channels/record_extent.h"

namespace PendrelHost {

namespace {

// Of the cutoff's period.
constexpr double kWidestSpike = 1.0 / 8.0;
constexpr double kAround = 1.5;
// A spike stands this many times the steepest step around it away from the samples around it,
// and comes back to within this part of how far it stood.
constexpr float kAboveSteps = 3.0f;

// out[i] = |x[i + 1] - x[i]|, a NaN step (beside a gap) counting as none; and in the same pass
// copy[k] = x[from + k] for the `copied` samples from `from` (within the `count` + 1 read): the
// values as read, before the spikes' lines are drawn over them. Built for processors with AVX2
// and for any other, chosen when the program loads; the results are the same.
__attribute__((target_clones("avx2", "default"), optimize("no-tree-loop-distribute-patterns")))
void StepsAndCopy(const float* x, float* out, std::size_t count, std::size_t from,
                  std::size_t copied, float* copy) {
  const auto step = [&](std::size_t i) {
    const float s = std::abs(x[i + 1] - x[i]);
    return s == s ? s : 0.0f;
  };
  std::size_t i = 0;
  for (; i < from; ++i) out[i] = step(i);
  for (; i < from + copied; ++i) {
    out[i] = step(i);
    copy[i - from] = x[i];
  }
  for (; i < count; ++i) out[i] = step(i);
}

// The steepest of each `block` steps, into `out`. Steps are never NaN nor -0, so the steepest is
// the same in whatever order they are compared: eight lanes at a time, then across the lanes.
__attribute__((target_clones("avx2", "default")))
void BlockSteepest(const float* steps, std::size_t count, std::size_t block, float* out) {
  for (std::size_t begin = 0, b = 0; begin < count; begin += block, ++b) {
    const std::size_t end = std::min(count, begin + block);
    std::size_t i = begin;
    FloatLanes lanes = {};
    for (; i + 8 <= end; i += 8) {
      FloatLanes v;
      std::memcpy(&v, steps + i, sizeof v);
      lanes = v > lanes ? v : lanes;
    }
    // Each lane meets the one four, then two, then one away.
    FloatLanes other = __builtin_shufflevector(lanes, lanes, 4, 5, 6, 7, 0, 1, 2, 3);
    lanes = other > lanes ? other : lanes;
    other = __builtin_shufflevector(lanes, lanes, 2, 3, 0, 1, 6, 7, 4, 5);
    lanes = other > lanes ? other : lanes;
    other = __builtin_shufflevector(lanes, lanes, 1, 0, 3, 2, 5, 4, 7, 6);
    lanes = other > lanes ? other : lanes;
    float steepest = lanes[0];
    for (; i < end; ++i) steepest = steps[i] > steepest ? steps[i] : steepest;
    out[b] = steepest;
  }
}

// The steps of blocks [first, last) that stand above their block's bound, appended to `out`:
// a block whose steepest step lies at or under it is passed over on that alone.
void StepsAbove(const float* steps, std::size_t block, const float* steepest, const float* bounds,
                std::size_t first, std::size_t last, std::vector<std::size_t>& out) {
  for (std::size_t b = first; b < last; ++b) {
    if (!(steepest[b] > bounds[b])) continue;
    const float* in = steps + b * block;
    for (std::size_t k = 0; k < block; ++k) {
      if (in[k] > bounds[b]) out.push_back(b * block + k);
    }
  }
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
  // The steps |x[i + 1] - x[i]| (a NaN step, beside a gap, is none), taken as the values are
  // copied out, and the steepest of each block of a third of the surroundings' length. The
  // surroundings before a run hold the whole block two before the one its step into the run
  // lies in, and those after it (whatever its width) the whole block after the one its last
  // step lies in: the run must step into it by more than it stands above those blocks'
  // steepest steps, and most samples are passed over on that alone.
  const int64_t block = std::max<int64_t>(1, m_around / 3);
  const auto steps = static_cast<std::size_t>(n - 1);
  m_steps.resize(steps);
  StepsAndCopy(x.data(), m_steps.data(), steps, std::size_t(m_reach), values.size(), values.data());
  const std::size_t blocks = (steps + std::size_t(block) - 1) / std::size_t(block);
  m_blockSteepest.resize(blocks);
  BlockSteepest(m_steps.data(), steps, std::size_t(block), m_blockSteepest.data());
  // A run from i steps into it with step i - 1, in block b = (i - 1) / block; the block after
  // the one its last step out lies in is b + 1 or b + 2 (the widest run is no wider than a
  // block). Its step in must stand above three times the gentler of the surroundings, so above
  // three times the least of blocks b - 2, b + 1 and b + 2.
  m_bounds.assign(blocks, INFINITY);
  for (std::size_t b = 2; b + 2 < blocks; ++b) {
    m_bounds[b] = kAboveSteps * std::min({m_blockSteepest[b - 2], m_blockSteepest[b + 1],
                                          m_blockSteepest[b + 2]});
  }
  // Every run that could touch a value is weighed on the input as read, whatever was taken
  // before it, so that a value never depends on where its block starts. Runs that overlap make
  // one stretch.
  m_runs.clear();
  const int64_t firstRun = m_reach - m_widest + 1, lastRun = n - m_reach - 1;
  m_candidates.clear();
  StepsAbove(m_steps.data(), std::size_t(block), m_blockSteepest.data(), m_bounds.data(),
             std::size_t((firstRun - 1) / block), std::min(blocks, std::size_t(lastRun / block + 1)),
             m_candidates);
  for (const std::size_t step : m_candidates) {
    const auto i = static_cast<int64_t>(step) + 1;
    if (i < firstRun || i > lastRun) continue;
    for (int64_t w = 1; w <= m_widest; ++w) {
      if (!IsSpike(x, i, w)) continue;
      if (!m_runs.empty() && m_runs.back().second >= i) {
        m_runs.back().second = std::max(m_runs.back().second, i + w);
      } else {
        m_runs.emplace_back(i, i + w);
      }
      break;
    }
  }
  // Each stretch of spike samples becomes the line between the samples around it.
  for (const auto& [begin, end] : m_runs) {
    const float before = x[std::size_t(begin - 1)], after = x[std::size_t(end)];
    for (int64_t k = begin; k < end; ++k) {
      const int64_t v = k - m_reach;
      if (v < 0 || v >= int64_t(values.size())) continue;
      values[std::size_t(v)] = before + (after - before) * float(k - begin + 1) / float(end - begin + 1);
    }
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
  const auto steps = std::span<const float>(m_steps);
  const auto steepest = [&](int64_t from) {
    const auto around = steps.subspan(std::size_t(from), std::size_t(m_around));
    return *std::max_element(around.begin(), around.end());
  };
  return stands > kAboveSteps * std::min(steepest(i - 1 - m_around), steepest(i + w));
}

}  // namespace PendrelHost
