// The data records of a file that follow one another without a pause, gathered into one record
// of a recording: each signal's samples, data record after data record, put on the recording's
// rate as they arrive (rate_converter.h). A signal at the rate of the recording is kept as it is.
// The reader of the file owns the run while it reads it, and hands its channels to the recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/recording/rate_converter.h"

namespace PendrelHost {

// The ticks that `dataRecords` data records reach: those that the fastest signal's samples
// start, `fastestPerTick` of its `fastestSamples` per data record making one tick.
uint64_t TicksReached(uint64_t dataRecords, int64_t fastestSamples, int64_t fastestPerTick);

// Whether a signal of `samples` per data record is at the recording's rate, one sample a tick,
// and so is kept as the file holds it.
bool AtRecordingRate(int64_t samples, int64_t fastestSamples, int64_t fastestPerTick);

class RecordRun {
 public:
  // samplesPerRecord: each signal's; fastestSamples: the file's fastest signal's, which need
  // not be among them. `expectedTicks` makes room for that many ticks at once.
  RecordRun(double startTime, const std::vector<int64_t>& samplesPerRecord, int64_t fastestSamples,
            int64_t fastestPerTick, std::size_t expectedTicks);

  double StartTime() const { return m_startTime; }
  uint64_t DataRecords() const { return m_dataRecords; }
  uint64_t Ticks() const { return TicksReached(m_dataRecords, m_fastestSamples, m_fastestPerTick); }

  // The samples of a signal in data records that follow; the other signals' in the same records,
  // and then EndDataRecords with their count.
  void Add(std::size_t signal, std::span<const float> samples);
  void EndDataRecords(uint64_t count) { m_dataRecords += count; }
  // Every signal's ticks, Ticks() of them.
  std::vector<std::vector<float>> Finish();

 private:
  double m_startTime;
  int64_t m_fastestSamples;
  int64_t m_fastestPerTick;
  uint64_t m_dataRecords = 0;
  std::vector<std::vector<float>> m_channels;
  std::vector<std::optional<RateConverter>> m_converters;  // none at the recording's rate
};

}  // namespace PendrelHost
