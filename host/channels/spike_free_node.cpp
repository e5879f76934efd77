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
constexpr float kAboveSteps = 3.0f;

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
    m_steps[i] = step == step ? step : 0.0f;  // a NaN step (a gap) is none
  }
  // The steepest step of each block of a third of the surroundings' length. The surroundings
  // before a run hold the whole block two before the one its step into the run lies in, and
  // those after it (whatever its width) the whole block after the one its last step lies in:
  // the run must step into it by more than it stands above those blocks' steepest steps, and
  // most samples are passed over on that alone.
  const int64_t block = std::max<int64_t>(1, m_around / 3);
  const int64_t steps = n - 1;
  m_blockSteepest.assign(static_cast<std::size_t>((steps + block - 1) / block), 0.0f);
  for (int64_t b = 0; b * block < steps; ++b) {
    const auto begin = m_steps.begin() + b * block;
    m_blockSteepest[std::size_t(b)] = *std::max_element(begin, begin + std::min(block, steps - b * block));
  }
  // Every run that could touch a value is weighed on the input as read, whatever was taken
  // before it, so that a value never depends on where its block starts. Runs that overlap make
  // one stretch.
  m_runs.clear();
  const int64_t firstRun = m_reach - m_widest + 1, lastRun = n - m_reach - 1;
  const float* stepInto = m_steps.data() - 1;  // stepInto[i]: the step from i - 1 to i
  const auto weigh = [&](int64_t i) {
    for (int64_t w = 1; w <= m_widest; ++w) {
      if (!IsSpike(x, i, w)) continue;
      if (!m_runs.empty() && m_runs.back().second >= i) {
        m_runs.back().second = std::max(m_runs.back().second, i + w);
      } else {
        m_runs.emplace_back(i, i + w);
      }
      return;
    }
  };
  // Runs from i step into their run in block (i - 1) / block; the block after the one that the
  // last step of the widest run lies in changes once at most among them.
  for (int64_t b = (firstRun - 1) / block; b * block < lastRun; ++b) {
    const float beforeBound = b >= 2 ? m_blockSteepest[std::size_t(b - 2)] : INFINITY;
    const int64_t from = std::max(firstRun, b * block + 1), to = std::min(lastRun, (b + 1) * block);
    for (int64_t i = from; i <= to;) {
      const int64_t afterBlock = (i + m_widest - 1) / block + 1;
      const int64_t end = std::min(to, afterBlock * block - m_widest);  // its last i
      const float bound =
          kAboveSteps * std::min(beforeBound, m_blockSteepest[std::size_t(afterBlock)]);
      for (; i <= end; ++i) {
        if (stepInto[i] > bound) weigh(i);
      }
    }
  }
  // Each stretch of spike samples becomes the line between the samples around it.
  std::copy_n(x.begin() + m_reach, values.size(), values.begin());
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
