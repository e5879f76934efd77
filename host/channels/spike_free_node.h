// The samples of a lowpass stage's input with its spikes taken out: a run of samples narrower
// than an eighth of the period of the stage's cutoff (4 ms at 30 Hz; none at all where a sample
// lasts longer) that leaves the signal and comes back to where it left, away from both samples
// around it by more than three times the steepest step the signal takes within one and a half
// cutoff periods on the gentler side, is replaced by the line between those two samples. The filter
// keeps waves of its cutoff's frequency and slower; a run so much narrower is no wave it keeps
// but something it would spread into a hump as wide as its own kernel (an electrode pop, a bit
// error, a pacemaker's pulse), which the detection would take for a narrow QRS complex and mark
// as a beat, or which would pull the mark of a beat beside it. A QRS complex is several times
// wider, and the top of a narrow wave has steep slopes on both sides.
//
// Gaps (NaN samples) are neither spikes nor the samples around one. Each value depends only on
// the input within Reach() of its tick, so a block's values never depend on where blocks start.
// The lowpass stage of a channel owns one for its input and keeps it as long as the channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "host/channels/signal_node.h"

namespace PendrelHost {

class SpikeFreeNode : public SignalNode {
 public:
  SpikeFreeNode(std::shared_ptr<SignalNode> input, double sampleRate, double cutoff);

  RecordExtent Extent(std::size_t record) override;
  void Read(std::size_t record, int64_t start, std::span<float> values) override;

  // How many ticks on either side of a tick its value depends on.
  int64_t Reach() const { return m_reach; }

 private:
  // Whether the `w` samples from `i` of `x` (the input as read) are a spike.
  bool IsSpike(std::span<const float> x, int64_t i, int64_t w) const;

  std::shared_ptr<SignalNode> m_input;
  int64_t m_widest;   // ticks: the widest run taken for a spike; 0 for none
  int64_t m_around;   // ticks: how far around a run its steepest steps are looked for
  int64_t m_reach;
  std::vector<float> m_samples;  // working storage: the input around the values read
  std::vector<float> m_steps;    // |x[i+1] - x[i]|
  std::vector<float> m_blockSteepest;  // of the steps in each block of m_around / 3
  std::vector<float> m_bounds;         // of each block: what a step into a spike must pass
  std::vector<std::size_t> m_candidates;  // steps that pass it
  std::vector<std::pair<int64_t, int64_t>> m_runs;  // the spikes' samples [first, end) read
};

}  // namespace PendrelHost
