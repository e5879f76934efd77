#include "host/channels/spike_free_node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/channels/mirrored_read.h"
#include "host/channels/record_extent.h"

namespace PendrelHost {

namespace {

// The surroundings a run is weighed against reach this many times its widest width to either
// side.
constexpr int64_t kAroundWidths = 3;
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
// values as read, before the spikes' lines are drawn over them. Returns how many steps touch a
// gap. Built for processors with AVX2 and for any other, chosen when the program loads (as the
// functions below); the results are the same.
__attribute__((target_clones("avx2", "default"), optimize("no-tree-loop-distribute-patterns")))
uint32_t StepsAndCopy(const float* x, float* out, std::size_t count, std::size_t from,
                         std::size_t copied, float* copy) {
  uint32_t gaps = 0;
  const auto step = [&](std::size_t i) {
    const float s = std::abs(x[i + 1] - x[i]);
    gaps += s != s;
    return s == s ? s : 0.0f;
  };
  std::size_t i = 0;
  for (; i < from; ++i) out[i] = step(i);
  for (; i < from + copied; ++i) {
    out[i] = step(i);
    copy[i - from] = x[i];
  }
  for (; i < count; ++i) out[i] = step(i);
  return gaps;
}

// The largest (or smallest) of in[j .. j + width) for j in [0, count - width] (width >= 1), by
// doubling: the extremes of runs of 1, 2, 4, ... values, then of two overlapping runs, so that
// each value costs the same whatever the width. The levels alternate between `one` and `other`
// (count values each), and the one that holds the last is returned.
template <bool kLargest>
__attribute__((target_clones("avx2", "default")))
const float* SlidingExtremes(const float* in, std::size_t count, std::size_t width,
                             float* __restrict one, float* __restrict other) {
  const float* from = in;
  float* to = one;
  const auto level = [&](std::size_t apart) {
    for (std::size_t j = 0; j + apart < count; ++j) {
      const float a = from[j], b = from[j + apart];
      to[j] = (kLargest ? a > b : a < b) ? a : b;
    }
    from = to;
    to = to == one ? other : one;
  };
  std::size_t span = 1;
  for (; 2 * span <= width; span *= 2) level(span);
  if (span < width) level(width - span);
  return from;
}

// out[j] = the larger of a[j] and b[j + apart], for j + apart < count.
__attribute__((target_clones("avx2", "default")))
void LargerOfTwo(const float* a, const float* b, std::size_t apart, std::size_t count,
                 float* __restrict out) {
  for (std::size_t j = 0; j + apart < count; ++j) {
    out[j] = a[j] > b[j + apart] ? a[j] : b[j + apart];
  }
}

// What a step can be, in bits: kEnters, the step into a spike that follows it; kLeaves, the step
// out of one that precedes it.
constexpr unsigned char kEnters = 1;
constexpr unsigned char kLeaves = 2;

// For the steps [first, last), each far enough from both ends for the stretches below: which of
// the two each can be by its size, which stands above three times the gentler of the steepest
// steps of two stretches that lie in the surroundings (kAroundWidths widths either side) of
// every run it steps into, or out of. Without gaps the samples around a run are the ones beside
// it, and the stretches are most of the surroundings: into a run, the 3 widths before the step
// and the 2 widths from a width after it; out of one, the 2 widths from 3 widths before it and
// the 3 widths after it. With gaps, which may lie between a run and the samples around it, they
// are the one width that every surroundings hold, from 3 widths before the step and from 2 widths
// and a step after it. wide1, wide2 and wide3: the steepest of the 1, 2 and 3 widths of steps
// from each on. Without a branch, so that the loop runs in vector instructions.
static_assert(kAroundWidths == 3, "SpikeSteps's stretches are those of surroundings of 3 widths");
__attribute__((target_clones("avx2", "default")))
void SpikeSteps(const float* steps, const float* wide1, const float* wide2, const float* wide3,
                bool gaps, std::size_t first, std::size_t last, std::size_t widest,
                float aboveSteps, unsigned char* __restrict out) {
  const std::size_t w = widest;
  const auto smaller = [](float a, float b) { return a < b ? a : b; };
  if (gaps) {
    for (std::size_t s = first; s < last; ++s) {
      const bool steep = steps[s] > aboveSteps * smaller(wide1[s - 3 * w], wide1[s + 1 + 2 * w]);
      out[s] = static_cast<unsigned char>(steep * (kEnters + kLeaves));
    }
    return;
  }
  for (std::size_t s = first; s < last; ++s) {
    const bool enters = steps[s] > aboveSteps * smaller(wide3[s - 3 * w], wide2[s + 1 + w]);
    const bool leaves = steps[s] > aboveSteps * smaller(wide2[s - 3 * w], wide3[s + 1]);
    out[s] = static_cast<unsigned char>(enters * kEnters + leaves * kLeaves);
  }
}

// Whether the signal comes back near `from` (the sample beside a run that starts at `edge`,
// `jump` away from it, in `direction`) within `widest` samples of the edge, before it crosses to
// the other side of `from`, or meets a gap or the end of `x`: whether a run from there can be a
// spike at all. Most steep steps lie on a wave's slope, which goes on past the widest run.
bool ComesBack(std::span<const float> x, int64_t edge, int direction, int64_t widest, float from,
               float jump) {
  const float side = x[std::size_t(edge)] > from ? 1.0f : -1.0f;
  const float near = jump / kAboveSteps;
  for (int64_t w = 1; w <= widest; ++w) {
    const int64_t k = edge + direction * w;
    if (k < 0 || k >= int64_t(x.size())) return true;
    const float beyond = side * (x[std::size_t(k)] - from);  // NaN beside a gap
    if (!(std::abs(beyond) >= near)) return true;
    if (!(beyond > 0.0f)) return false;
  }
  return false;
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
      m_around(kAroundWidths * m_widest),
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
  // copied out.
  const auto widest = static_cast<std::size_t>(m_widest);
  const auto steps = static_cast<std::size_t>(n - 1);
  m_steps.resize(steps);
  const bool gaps = StepsAndCopy(x.data(), m_steps.data(), steps, std::size_t(m_reach),
                                 values.size(), values.data()) > 0;
  // Every run that could touch a value is weighed on the input as read, whatever was taken
  // before it, so that a value never depends on where its block starts. Most steps are passed
  // over on their size alone (SpikeSteps), in a few passes over the steps that cost the same a
  // sample whatever the widest run. The input reaches so far past the values that the runs that
  // could touch them keep away from its first and last m_around steps and one more, where the
  // stretches SpikeSteps looks at are cut short.
  const auto tested = static_cast<std::size_t>(m_around) + 1;
  m_kinds.resize(steps);
  std::fill_n(m_kinds.begin(), tested, 0);
  std::fill(m_kinds.end() - std::ptrdiff_t(tested), m_kinds.end(), 0);
  for (auto& buffer : m_steepest) buffer.resize(steps);
  const float* wide1 = SlidingExtremes<true>(m_steps.data(), steps, widest,
                                             m_steepest[0].data(), m_steepest[1].data());
  float* const wide2 = wide1 == m_steepest[0].data() ? m_steepest[1].data() : m_steepest[0].data();
  float* const wide3 = m_steepest[2].data();
  LargerOfTwo(wide1, wide1, widest, steps, wide2);
  LargerOfTwo(wide2, wide1, 2 * widest, steps, wide3);
  SpikeSteps(m_steps.data(), wide1, wide2, wide3, gaps, tested, steps - tested, widest,
             kAboveSteps, m_kinds.data());
  m_runs.clear();
  for (std::size_t step = 0; step < steps; ++step) {
    // Eight steps at a time where none can be one.
    uint64_t eight = 0;
    while (step + 8 <= steps && (std::memcpy(&eight, &m_kinds[step], sizeof eight), eight == 0)) {
      step += 8;
    }
    if (step == steps || m_kinds[step] == 0) continue;
    // Of the steep ones, the few that the signal comes back after.
    const auto s = static_cast<int64_t>(step);
    const float before = x[step], after = x[step + 1], jump = m_steps[step];
    const bool enters =
        (m_kinds[step] & kEnters) && ComesBack(x, s + 1, +1, m_widest, before, jump);
    const bool leaves = (m_kinds[step] & kLeaves) && ComesBack(x, s, -1, m_widest, after, jump);
    const auto kinds = static_cast<unsigned char>(enters * kEnters + leaves * kLeaves);
    if (kinds != 0) FindRuns(x, s, kinds);
  }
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

void SpikeFreeNode::FindRuns(std::span<const float> x, int64_t step, unsigned char kinds) {
  const auto n = static_cast<int64_t>(x.size());
  // The runs that start after the step (direction +1) and those that end before it (-1), grown
  // a sample at a time away from it. The sample on the step's other side is beside each of them;
  // a run stands from it no farther than the step, so the sample on the run's far side lies
  // nearer to it than a third of the step, and the run lies wholly on the step's side of it and
  // is flat enough against the higher of the two: a run that is not stays so as it grows (the
  // slope of a wave soon is not), and the search ends there.
  for (const int direction : {+1, -1}) {
    if (!(kinds & (direction > 0 ? kEnters : kLeaves))) continue;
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
      if (next >= 0 && next < n && !(std::abs(x[std::size_t(next)] - from) < jump / kAboveSteps) &&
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

// The steepest of the m_around steps from `fromStep` on: the three widths' run the block's
// steps were weighed with.
float SpikeFreeNode::Steepest(int64_t fromStep) const { return m_steepest[2][std::size_t(fromStep)]; }

}  // namespace PendrelHost
