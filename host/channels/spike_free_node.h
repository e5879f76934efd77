// despike(x, w): the samples of a signal with its spikes taken out. A spike is a run of samples
// no longer than w seconds that jumps away from the samples around it and back: it lies wholly
// above both or wholly below both, each of its samples at least half as far from them as its
// farthest, and it stands away from the nearer by more than three times as far as the two lie
// apart and by more than three times the steepest step the signal takes within three times w on
// the gentler side. It is replaced by the line between the samples around it. A wave, however
// narrow, rises to its top and falls back, its flanks near the signal around it; a spike (an
// electrode's pop, a converter's bit error) does not, and a low-pass filter would spread it into
// a hump as wide as its own kernel, which a detection would take for a narrow QRS complex. The
// detection chain takes out runs narrower than its species' complexes before its low-pass filter.
// Where a sample lasts more than half of w, nothing is taken out: a wave that narrow spans too few
// samples to be told from a spike.
//
// Gaps (NaN samples) are neither spikes nor samples around one: the samples around a run are the
// nearest numbers on either side, across a gap no longer than w, so that a pop beside a missing
// sample is weighed as any other; where a longer gap lies on one side, the run is weighed against
// the other side alone. The gaps stay gaps. Each value depends only on the input within Reach()
// of its tick, so a block's values never depend on where blocks start. The despike stage of a
// channel owns one for its input and keeps it as long as the channel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/channels/signal_node.h"

namespace PendrelHost {

class SpikeFreeNode : public SignalNode {
 public:
  // `widest`: in seconds, the longest run taken for a spike.
  SpikeFreeNode(std::shared_ptr<SignalNode> input, double sampleRate, double widest);

  RecordExtent Extent(std::size_t record) override;
  void Read(std::size_t record, int64_t start, std::span<float> values) override;

  // How many ticks on either side of a tick its value depends on.
  int64_t Reach() const { return m_reach; }

 private:
  // The samples around a run: the nearest numbers before and after it, within a gap's reach.
  struct Around {
    std::optional<int64_t> before;
    std::optional<int64_t> after;
  };

  Around SamplesAround(std::span<const float> x, int64_t begin, int64_t end) const;
  // Whether the run [begin, end) of `x` (the input as read, holding no NaN) is a spike.
  bool IsSpike(std::span<const float> x, int64_t begin, int64_t end, float lowest,
               float highest) const;
  // The longest spike that `step` (between x[step] and x[step + 1]) steps into, and the longest
  // it steps out of, appended to m_runs.
  // `kinds`: which of the two the step can be (SpikeSteps in the source).
  void FindRuns(std::span<const float> x, int64_t step, unsigned char kinds);
  float Steepest(int64_t fromStep) const;

  std::shared_ptr<SignalNode> m_input;
  int64_t m_widest;   // ticks: the widest run taken for a spike; 0 for none
  int64_t m_around;   // ticks: how far around a run its steepest steps are looked for
  int64_t m_reach;
  std::vector<float> m_samples;  // working storage: the input around the values read
  std::vector<float> m_steps;     // |x[i+1] - x[i]|, 0 beside a gap
  // Working storage: the steepest of the steps from each on, over one, two and three widths.
  std::array<std::vector<float>, 3> m_steepest;
  std::vector<unsigned char> m_kinds;  // of each step: whether it can step into or out of a spike
  std::vector<std::pair<int64_t, int64_t>> m_runs;  // the spikes' samples [first, end) read
};

}  // namespace PendrelHost
