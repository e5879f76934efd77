// normalizeSec(x, W, H, noise): each sample's height above the mean of a window, in units of
// the window's peak level. The window of a sample lasts W seconds and starts H seconds before
// it. Its peak level s is a twelfth of the height above the window's mean m of its
// second-highest peak, a peak being a sample that is the largest within W/20 on either side
// (the first of equal ones); with one peak in the window that peak's height, with none 0. The
// samples x are capped at twice the running level (running_level.h), a cap that only samples
// far above the signal's beats reach: the mean, the peaks' heights (the peaks stay where the
// samples as they are have them) and the values are those of the capped samples, so an
// artefact's value stands no higher than twice the beats'. The value is (x - m) / s, with
// `noise` as a floor for s, and a sixth of a twelfth of the level the running level remembers
// from the beats (running_level.h) as another: a window that holds no beat (a pause longer than
// W, a flat stretch of any length) has only noise for its peaks, and s would raise that noise to
// the beats' height. Where s is 0 and there is no floor, the value is 0. NaN samples count
// neither in the mean nor as peaks.
//
// Over the envelope of an ECG's QRS complexes, the beats' peaks stand near 12 and the envelope
// between them (T waves, noise, baseline) near 0, whatever share of each beat the complex takes
// and however few beats the window holds, down to two; so the detection chain's height of 3
// is a quarter of the beats' level at every heart rate and QRS width. One beat of any height,
// or one artefact, in the window changes nothing: only the second-highest peak counts. Nor do
// a few artefacts together (an electrode pop, the two edges of a stretch at a converter's
// limit): capped, they weigh in the mean no more than beats do, and the level stays within
// twice that of the beats, which still stand well above the chain's height of 3.
//
// The stage is zero-phase when H is W/2, and computes each block afresh from its input, so a
// block's values never depend on the order in which blocks are read; a record that grows gives
// values once it holds the stretch that the running level looks back over from its start (the
// mirror of that stretch stands before it). It belongs to the document's channels and lives as
// long as the channel that uses it.
#pragma once

#include <memory>
#include <vector>

#include "host/channels/block_peaks.h"
#include "host/channels/cached_signal_node.h"
#include "host/channels/running_level.h"

namespace PendrelHost {

class PeakLevelNode : public CachedSignalNode {
 public:
  // window >= 2 ticks; the window of tick i is [i - lead, i - lead + window).
  PeakLevelNode(std::shared_ptr<BlockCache> cache, std::shared_ptr<SignalNode> input,
                int64_t window, int64_t lead, double noiseFloor);

  RecordExtent Extent(std::size_t record) override;

 protected:
  void Compute(std::size_t record, int64_t start, std::span<float> values) override;

 private:
  void RememberUpTo(std::size_t record, int64_t tick);

  std::shared_ptr<SignalNode> m_input;
  int64_t m_window;
  int64_t m_lead;
  int64_t m_peakReach;  // ticks
  double m_noiseFloor;
  RunningLevel m_running;
  int64_t m_lookBack;  // ticks before a block's first tick that its values depend on
  BlockPeaks m_peaks;
  std::vector<float> m_cappedValues;      // of the windows' ticks and the block's
  std::vector<SamplePeak> m_cappedPeaks;  // in the windows
};

}  // namespace PendrelHost
