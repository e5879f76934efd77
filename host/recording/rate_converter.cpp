#include "host/recording/rate_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "host/recording/recording.h"
#include "host/recording/recording_error.h"

namespace PendrelHost {

namespace {

// The filter's cutoff, as a part of the recording's rate: the band the recording keeps.
constexpr double kCutoffPerTickRate = 0.4;
// The filter reaches this many ticks to either side: a transition band of about a sixth of the
// recording's rate, from 0.32 to 0.48 of it.
constexpr double kReachInTicks = 10.0;

// Beyond this, a file is no recording of a body's signals (10 MHz), and its filter would reach
// over tens of thousands of samples a tick.
constexpr double kMostSamplesPerTick = 1000.0;

// A windowed sinc (Hamming) of unit DC gain with its cutoff at `cutoff` cycles per sample.
std::vector<float> LowpassTaps(double cutoff, int64_t reach) {
  std::vector<double> weights(std::size_t(reach) + 1);
  double sum = 0.0;
  for (int64_t k = 0; k <= reach; ++k) {
    const double x = 2.0 * std::numbers::pi * cutoff * double(k);
    const double sinc = k == 0 ? 1.0 : std::sin(x) / x;
    const double window = 0.54 + 0.46 * std::cos(std::numbers::pi * double(k) / double(reach + 1));
    weights[std::size_t(k)] = sinc * window;
    sum += (k == 0 ? 1.0 : 2.0) * weights[std::size_t(k)];
  }
  std::vector<float> taps;
  for (const double weight : weights) taps.push_back(float(weight / sum));
  return taps;
}

}  // namespace

int64_t SamplesPerTickFor(double rate) {
  // Rounding of rates read from files must not refuse the limits themselves.
  constexpr double kSlack = 1e-9;
  if (!(rate >= Recording::kMinSampleRate * (1 - kSlack)) || !std::isfinite(rate)) {
    throw RecordingError("the sample rate " + RateText(rate) + " is below the host's " +
                         RateText(Recording::kMinSampleRate));
  }
  const double perTick = std::ceil(rate / Recording::kMaxSampleRate * (1 - kSlack));
  if (perTick > kMostSamplesPerTick) {
    throw RecordingError("the sample rate " + RateText(rate) + " is more than " +
                         std::to_string(int64_t(kMostSamplesPerTick)) + " times the host's " +
                         RateText(Recording::kMaxSampleRate));
  }
  return std::max<int64_t>(1, int64_t(perTick));
}

std::vector<float> Decimated(std::span<const float> samples, int64_t samplesPerTick) {
  const std::size_t ticks = (samples.size() + std::size_t(samplesPerTick) - 1) / std::size_t(samplesPerTick);
  std::vector<float> converted;
  converted.reserve(ticks);
  RateConverter converter(samplesPerTick, 1);
  converter.Feed(samples, converted);
  converter.Finish(converted, ticks);
  return converted;
}

RateConverter::RateConverter(int64_t numerator, int64_t denominator)
    : m_numerator(numerator), m_denominator(denominator) {
  const double samplesPerTick = double(numerator) / double(denominator);
  if (samplesPerTick > 1.0) {
    m_reach = int64_t(std::ceil(kReachInTicks * samplesPerTick));
    m_taps = LowpassTaps(kCutoffPerTickRate / samplesPerTick, m_reach);
  }
}

void RateConverter::Feed(std::span<const float> samples, std::vector<float>& ticks) {
  m_samples.insert(m_samples.end(), samples.begin(), samples.end());
  m_sampleCount += int64_t(samples.size());
  while (NextTickReady()) EmitNextTick(ticks);
  DropUnneededSamples();
}

void RateConverter::Finish(std::vector<float>& ticks, std::size_t count) {
  m_finished = true;
  while (ticks.size() < count) {
    if (m_sampleCount == 0) {
      ticks.push_back(std::numeric_limits<float>::quiet_NaN());
      continue;
    }
    EmitNextTick(ticks);
  }
}

float RateConverter::Raw(int64_t index) const {
  // Mirrored about the first and the last sample: ..., x2, x1 | x0, x1, x2, ...
  if (index < 0) index = -index;
  if (m_finished && index >= m_sampleCount) index = 2 * (m_sampleCount - 1) - index;
  index = std::clamp<int64_t>(index, m_firstSample, m_sampleCount - 1);
  return m_samples[std::size_t(index - m_firstSample)];
}

float RateConverter::Sample(int64_t index) const {
  if (m_taps.empty()) return Raw(index);
  if (index - m_reach < m_firstSample || index + m_reach >= m_sampleCount) {
    double sum = double(m_taps[0]) * double(Raw(index));
    for (int64_t k = 1; k <= m_reach; ++k) {
      sum += double(m_taps[std::size_t(k)]) * (double(Raw(index - k)) + double(Raw(index + k)));
    }
    return float(sum);
  }
  // Inside the samples at hand, as nearly every tick is.
  const float* centre = m_samples.data() + (index - m_firstSample);
  double sum = double(m_taps[0]) * double(centre[0]);
  for (int64_t k = 1; k <= m_reach; ++k) {
    sum += double(m_taps[std::size_t(k)]) * (double(centre[-k]) + double(centre[k]));
  }
  return float(sum);
}

RateConverter::Position RateConverter::PositionOf(int64_t tick) const {
  // Wide enough for any tick count times any file's samples per tick.
  const __int128 position = static_cast<__int128>(tick) * m_numerator;
  return {int64_t(position / m_denominator), int64_t(position % m_denominator)};
}

bool RateConverter::NextTickReady() const {
  const Position next = PositionOf(m_nextTick);
  return next.index + (next.remainder != 0 ? 1 : 0) + m_reach < m_sampleCount;
}

void RateConverter::EmitNextTick(std::vector<float>& ticks) {
  const auto [index, remainder] = PositionOf(m_nextTick);
  ++m_nextTick;
  if (index >= m_sampleCount - 1) {
    // Past the last sample the signal holds it.
    ticks.push_back(Sample(m_sampleCount - 1));
    return;
  }
  const float before = Sample(index);
  if (remainder == 0) {
    ticks.push_back(before);
    return;
  }
  const double part = double(remainder) / double(m_denominator);
  const float after = Sample(index + 1);
  ticks.push_back(float(double(before) + (double(after) - double(before)) * part));
}

// Keeps what the next tick reaches back to (the first ticks' mirrors lie there too).
void RateConverter::DropUnneededSamples() {
  const int64_t needed = PositionOf(m_nextTick).index - m_reach;
  const int64_t drop = needed - m_firstSample;
  // Moved only once there is much to drop, so that each sample moves a few times at most.
  if (drop <= 0 || std::size_t(drop) < m_samples.size() / 2) return;
  m_samples.erase(m_samples.begin(), m_samples.begin() + drop);
  m_firstSample += drop;
}

}  // namespace PendrelHost
