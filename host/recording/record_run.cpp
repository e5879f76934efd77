#include "host/recording/record_run.h"

#include "host/recording/sample_pages.h"

namespace PendrelHost {

uint64_t TicksReached(uint64_t dataRecords, int64_t fastestSamples, int64_t fastestPerTick) {
  const unsigned __int128 samples = static_cast<unsigned __int128>(dataRecords) * uint64_t(fastestSamples);
  const unsigned __int128 ticks = (samples + uint64_t(fastestPerTick) - 1) / uint64_t(fastestPerTick);
  return ticks > UINT64_MAX ? UINT64_MAX : uint64_t(ticks);
}

bool AtRecordingRate(int64_t samples, int64_t fastestSamples, int64_t fastestPerTick) {
  return samples * fastestPerTick == fastestSamples;
}

RecordRun::RecordRun(double startTime, const std::vector<int64_t>& samplesPerRecord,
                     int64_t fastestSamples, int64_t fastestPerTick, std::size_t expectedTicks)
    : m_startTime(startTime),
      m_fastestSamples(fastestSamples),
      m_fastestPerTick(fastestPerTick),
      m_channels(samplesPerRecord.size()) {
  // The room is made at once, in huge pages where the system has them, and emptied again: ticks
  // written into fresh small pages cost a page fault every four kilobytes (sample_pages.h).
  for (std::vector<float>& ticks : m_channels) {
    ResizeForFilling(ticks, expectedTicks);
    ticks.clear();
  }
  for (const int64_t samples : samplesPerRecord) {
    // samples * fastestPerTick / fastestSamples of the signal's samples make one tick.
    if (AtRecordingRate(samples, m_fastestSamples, m_fastestPerTick)) {
      m_converters.emplace_back();
    } else {
      m_converters.emplace_back(RateConverter(samples * fastestPerTick, m_fastestSamples));
    }
  }
}

void RecordRun::Add(std::size_t signal, std::span<const float> samples) {
  std::vector<float>& ticks = m_channels[signal];
  if (m_converters[signal]) {
    m_converters[signal]->Feed(samples, ticks);
  } else {
    ticks.insert(ticks.end(), samples.begin(), samples.end());
  }
}

std::vector<std::vector<float>> RecordRun::Finish() {
  const std::size_t ticks = std::size_t(Ticks());
  for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
    if (m_converters[channel]) m_converters[channel]->Finish(m_channels[channel], ticks);
    m_channels[channel].resize(ticks);
  }
  return std::move(m_channels);
}

}  // namespace PendrelHost
