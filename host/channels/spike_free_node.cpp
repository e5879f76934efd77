#include "host/channels/spike_free_node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/channels/float_lanes.h"
#include "host/channels/mirrored_read.h"
#include "host/channels/record_extent.h"

namespace PendrelHost {

namespace {

// The surroundings a run is weighed against reach this many times its widest width to either
// side, in three blocks of that width.
constexpr int64_t kAroundBlocks = 3;
// A spike stands this many times the steepest step around it away from the samples around it,
// and comes back to within this part of how far it stood.
constexpr float kAboveSteps = 3.0f;
// Each of a spike's samples stands at least this part as far from the samples around it as its
// farthest: it jumps away and back, where a narrow wave rises to its top and falls back.
constexpr float kFlat = 0.5f;
// Where a sample lasts more than half the widest spike, a wave that narrow spans too few samples
// to be told from a spike: the top of a QRS complex sampled at a few samples a complex is one
// sample that stands out as far as a pop.
constexpr int64_t kFewestTicks = 2;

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

// A width given in a formula's six digits is meant whole: 0.012 s at 250 Hz is 3 ticks.
int64_t WidestTicks(double widest, double sampleRate) {
  const auto ticks = static_cast<int64_t>(std::floor(widest * sampleRate * (1.0 + 1e-9)));
  return ticks >= kFewestTicks ? ticks : 0;
}

}  // namespace

SpikeFreeNode::SpikeFreeNode(std::shared_ptr<SignalNode> input, double sampleRate, double widest)
    : m_input(std::move(input)),
      m_widest(WidestTicks(widest, sampleRate)),
      m_around(kAroundBlocks * m_widest),
      // A run, a gap beside it and the surroundings beyond that.
      m_reach(m_widest > 0 ? 2 * m_widest + m_around + 2 : 0) {}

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
  // copied out, and the steepest of each block of the widest run's length.
  const auto block = static_cast<std::size_t>(m_widest);
  const auto steps = static_cast<std::size_t>(n - 1);
  m_steps.resize(steps);
  StepsAndCopy(x.data(), m_steps.data(), steps, std::size_t(m_reach), values.size(), values.data());
  const std::size_t blocks = (steps + block - 1) / block;
  m_blockSteepest.resize(blocks);
  BlockSteepest(m_steps.data(), steps, block, m_blockSteepest.data());
  // A step into or out of a spike, in block b, stands above three times the gentler of its
  // surroundings. Whatever the run's width and the gap beside it, the surroundings before it
  // hold the whole of block b - 3 or b - 2, and those after it the whole of b + 2 or b + 3: the
  // step stands above three times the least of the four, and most samples are passed over on
  // that alone.
  m_bounds.assign(blocks, INFINITY);
  for (std::size_t b = 3; b + 3 < blocks; ++b) {
    m_bounds[b] = kAboveSteps * std::min({m_blockSteepest[b - 3], m_blockSteepest[b - 2],
                                          m_blockSteepest[b + 2], m_blockSteepest[b + 3]});
  }
  // Every run that could touch a value is weighed on the input as read, whatever was taken
  // before it, so that a value never depends on where its block starts.
  m_candidates.clear();
  StepsAbove(m_steps.data(), block, m_blockSteepest.data(), m_bounds.data(), 0, blocks,
             m_candidates);
  m_runs.clear();
  for (const std::size_t step : m_candidates) FindRuns(x, int64_t(step));
  if (m_runs.empty()) return;
  // Runs that overlap make one stretch, which becomes the line between the samples around it.
  std::sort(m_runs.begin(), m_runs.end());
  const int64_t firstValue = m_reach, endValue = n - m_reach;
  for (std::size_t r = 0; r < m_runs.size();) {
    auto [begin, end] = m_runs[r];
    for (++r; r < m_runs.size() && m_runs[r].first <= end; ++r) end = std::max(end, m_runs[r].second);
    if (end <= firstValue || begin >= endValue) continue;
    const Around around = SamplesAround(x, begin, end);
    if (!around.before && !around.after) continue;  // runs joined across what each had beside it
    const int64_t p = around.before.value_or(*around.after), q = around.after.value_or(p);
    const float from = x[std::size_t(p)], to = x[std::size_t(q)];
    for (int64_t k = std::max(begin, firstValue); k < std::min(end, endValue); ++k) {
      const float share = q > p ? float(k - p) / float(q - p) : 0.0f;
      values[std::size_t(k - firstValue)] = from + (to - from) * share;
    }
  }
}

SpikeFreeNode::Around SpikeFreeNode::SamplesAround(std::span<const float> x, int64_t begin,
                                                   int64_t end) const {
  Around around;
  for (int64_t p = begin - 1; p >= 0 && p >= begin - 1 - m_widest; --p) {
    if (!std::isnan(x[std::size_t(p)])) {
      around.before = p;
      break;
    }
  }
  const auto n = static_cast<int64_t>(x.size());
  for (int64_t q = end; q < n && q <= end + m_widest; ++q) {
    if (!std::isnan(x[std::size_t(q)])) {
      around.after = q;
      break;
    }
  }
  return around;
}

void SpikeFreeNode::FindRuns(std::span<const float> x, int64_t step) {
  const auto n = static_cast<int64_t>(x.size());
  // The runs that start after the step (direction +1) and those that end before it (-1), grown
  // a sample at a time away from it. The sample on the step's other side is beside each of them;
  // a run stands from it no farther than the step, so the sample on the run's far side lies
  // nearer to it than a third of the step, and the run lies wholly on the step's side of it and
  // is flat enough against the higher of the two: a run that is not stays so as it grows (the
  // slope of a wave soon is not), and the search ends there.
  for (const int direction : {+1, -1}) {
    const int64_t edge = direction > 0 ? step + 1 : step, beside = direction > 0 ? step : step + 1;
    const float from = x[std::size_t(beside)];
    const float jump = std::abs(x[std::size_t(edge)] - from);
    const bool up = x[std::size_t(edge)] > from;
    float lowest = INFINITY, highest = -INFINITY;
    std::optional<std::pair<int64_t, int64_t>> longest;
    for (int64_t w = 1; w <= m_widest; ++w) {
      const int64_t k = edge + direction * (w - 1);
      if (k < 0 || k >= n || std::isnan(x[std::size_t(k)])) break;
      const float value = x[std::size_t(k)];
      if (up ? !(value > from) : !(value < from)) break;
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
      const float nearest = up ? lowest - from : from - highest;
      const float farthest = up ? highest - from : from - lowest;
      if (nearest < kFlat * (farthest - jump / kAboveSteps)) break;
      const int64_t next = k + direction;
      if (next >= 0 && next < n && !(kAboveSteps * std::abs(x[std::size_t(next)] - from) < jump) &&
          !std::isnan(x[std::size_t(next)])) {
        continue;
      }
      const int64_t begin = direction > 0 ? edge : k, end = begin + w;
      if (IsSpike(x, begin, end, lowest, highest)) longest = std::pair{begin, end};
    }
    if (longest) m_runs.push_back(*longest);
  }
}

bool SpikeFreeNode::IsSpike(std::span<const float> x, int64_t begin, int64_t end, float lowest,
                            float highest) const {
  const Around around = SamplesAround(x, begin, end);
  if (!around.before && !around.after) return false;
  // How far the run stands from the nearer of the samples around it (below 0 unless it lies
  // wholly above both or wholly below both), and how far its farthest sample reaches.
  float lower = INFINITY, higher = -INFINITY;
  for (const std::optional<int64_t>& at : {around.before, around.after}) {
    if (!at) continue;
    lower = std::min(lower, x[std::size_t(*at)]);
    higher = std::max(higher, x[std::size_t(*at)]);
  }
  const bool up = lowest - higher > lower - highest;
  const float stands = up ? lowest - higher : lower - highest;
  const float reaches = up ? highest - higher : lower - lowest;
  if (!(stands > kAboveSteps * (higher - lower)) || !(stands >= kFlat * reaches)) return false;
  // The steepest steps around, before the sample before it and after the sample after it, on
  // the side where they are gentler: a spike beside a steep wave (or beside its own mirror image
  // at the record's edge) still stands out on the other side, where the top of a narrow wave
  // has its steep slopes on both.
  const auto n = static_cast<int64_t>(m_steps.size());
  float gentler = INFINITY;
  if (around.before) {
    if (*around.before - m_around < 0) return false;
    gentler = std::min(gentler, Steepest(*around.before - m_around));
  }
  if (around.after) {
    if (*around.after + m_around > n) return false;
    gentler = std::min(gentler, Steepest(*around.after));
  }
  return stands > kAboveSteps * gentler;
}

float SpikeFreeNode::Steepest(int64_t fromStep) const {
  const auto around = std::span<const float>(m_steps).subspan(std::size_t(fromStep),
                                                               std::size_t(m_around));
  return *std::max_element(around.begin(), around.end());
}

}  // namespace PendrelHost
