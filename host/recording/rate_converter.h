// One signal of a file brought from its own rate to the rate of the recording it goes into, as
// its samples arrive: a slower signal is interpolated on a straight line between its samples; a
// faster one is low-pass filtered first (a windowed sinc with its cutoff at 0.4 of the
// recording's rate, edges mirrored), so that what lies above the recording's band does not fold
// into it. Tick n of the recording lies at n * numerator / denominator samples of the signal,
// exactly, so a long recording does not drift. A NaN sample (missing) makes the ticks it enters
// NaN. The reader that reads the signal owns its converter for as long as it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace PendrelHost {

// The smallest whole number of samples at `rate` that one tick of a recording may span: 1 when
// the rate lies within the recording's limits. Throws RecordingError for a rate below them.
int64_t SamplesPerTickFor(double rate);

// A whole signal at hand, filtered and taken at every `samplesPerTick`th sample: a file read
// faster than the host's limit. Ticks up to the one its last sample starts.
std::vector<float> Decimated(std::span<const float> samples, int64_t samplesPerTick);

class RateConverter {
 public:
  // numerator / denominator samples of the signal make one tick; both positive.
  RateConverter(int64_t numerator, int64_t denominator);

  // Appends to `ticks` the values of every tick that the samples so far complete.
  void Feed(std::span<const float> samples, std::vector<float>& ticks);
  // The signal has ended: appends ticks until `ticks` holds `count` values. Ticks past the last
  // sample hold its value; with no sample at all they are NaN.
  void Finish(std::vector<float>& ticks, std::size_t count);

 private:
  // The signal's sample `index` as the ticks see it: filtered when the signal is faster. The
  // samples it needs are at hand; past the end (once finished) they mirror back into the signal.
  float Sample(int64_t index) const;
  float Raw(int64_t index) const;
  // Where a tick lies among the signal's samples: after sample `index` by remainder /
  // m_denominator of a sample.
  struct Position {
    int64_t index;
    int64_t remainder;
  };
  Position PositionOf(int64_t tick) const;
  // Whether the samples that tick m_nextTick needs have arrived.
  bool NextTickReady() const;
  void EmitNextTick(std::vector<float>& ticks);
  void DropUnneededSamples();

  int64_t m_numerator;
  int64_t m_denominator;
  std::vector<float> m_taps;  // centre first, then offsets 1, 2, ...; empty when not filtered
  int64_t m_reach = 0;
  std::vector<float> m_samples;  // the signal from sample m_firstSample on
  int64_t m_firstSample = 0;
  int64_t m_sampleCount = 0;  // arrived so far
  bool m_finished = false;
  int64_t m_nextTick = 0;
};

}  // namespace PendrelHost
