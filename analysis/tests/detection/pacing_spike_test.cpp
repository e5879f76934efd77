// Paced beats whose pacing spike reaches the recording many times taller than the complex, as
// a recorder of a wide band passes it: the chain's low-pass filter turns the spike into a peak
// with a dip on either side, and the wide complex that follows lifts the level around the beat,
// so that the dip before the spike stands as far from it as the spike. With the human preset
// every paced beat is marked on its spike, or at its complex's peak where the complex is the
// larger, the same for every beat and never on the dip before the spike, at the sample rates of
// recorders, for spikes of several heights and complexes up or down.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/tests/detection/module_detection.h"

namespace DetectionTest::PacingSpikeTest {
namespace {

struct SpikeCase {
  double sampleRate;  // Hz
  double spikeArea;   // mV s: the spike's height times its width
  double complex;     // mV: the paced complex's height, below 0 pointing down
};

void PrintTo(const SpikeCase& c, std::ostream* out) {
  *out << c.sampleRate << " Hz, spike " << c.spikeArea << " mV s, complex " << c.complex << " mV";
}

constexpr double kInterval = 0.8;      // s between paced beats
constexpr double kComplexDelay = 0.06;  // s from the spike to the complex's peak
constexpr double kComplexWidth = 0.03;  // s, the complex's standard deviation

// Paced beats every kInterval from 0.5 s, for a minute, over a slow baseline and a little
// noise; the times of their spikes.
PendrelHost::Recording PacedRecording(const SpikeCase& c, std::vector<double>& spikes) {
  PendrelHost::Recording recording(c.sampleRate);
  recording.AddChannel({"ECG", "mV"});
  const std::size_t count = std::size_t(60.0 * c.sampleRate);
  std::vector<float> samples(count);
  uint32_t state = 2024;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const double t = double(i) / c.sampleRate;
    const double noise = 0.01 * (double((state >> 8) % 1000u) / 500.0 - 1.0);
    samples[i] = float(0.1 * std::sin(2.0 * M_PI * 0.25 * t) + noise);
  }
  for (double at = 0.5; at < 59.0; at += kInterval) {
    // The spike fills one sample, whatever the rate: its area is what the filter passes.
    const std::size_t tick = std::size_t(std::lround(at * c.sampleRate));
    samples[tick] += float(c.spikeArea * c.sampleRate);
    spikes.push_back(double(tick) / c.sampleRate);
    for (std::size_t i = tick; i < std::min(count, tick + std::size_t(0.3 * c.sampleRate)); ++i) {
      const double x = (double(i) / c.sampleRate - at - kComplexDelay) / kComplexWidth;
      samples[i] += float(c.complex * std::exp(-0.5 * x * x));
    }
  }
  const std::size_t record = recording.AddRecord(0.0);
  std::vector<std::vector<float>> channels{std::move(samples)};
  recording.AppendSamples(record, std::move(channels));
  recording.CloseRecord(record);
  return recording;
}

class PacingSpike : public ModuleDetection, public testing::WithParamInterface<SpikeCase> {};

TEST_P(PacingSpike, EveryPacedBeatIsMarkedOnItsSpikeOrItsComplex) {
  const SpikeCase& c = GetParam();
  std::vector<double> spikes;
  const PendrelHost::Recording recording = PacedRecording(c, spikes);
  const Detection detection = DetectOnRecording(recording, kHuman);
  const double tick = 1.0 / c.sampleRate;
  const std::vector<double> marks = BeatTimes(detection.beats, tick);
  ASSERT_EQ(marks.size(), spikes.size());
  // Each beat is marked on its spike or at its complex's peak (the filtered spike peaks a few
  // ms from the pulse, where the complex's slope tilts it), the same for every beat: where the
  // first beat is marked, within a tick or two.
  constexpr double kNear = 0.005;  // s
  const double first = marks[0] - spikes[0];
  ASSERT_TRUE(std::abs(first) <= kNear || std::abs(first - kComplexDelay) <= kNear)
      << "the first beat marked " << 1e3 * first << " ms from its spike";
  // The beats marked elsewhere, as (spike, ms from it).
  std::vector<std::pair<double, double>> elsewhere;
  for (std::size_t i = 0; i < spikes.size(); ++i) {
    const double offset = marks[i] - spikes[i];
    if (std::abs(offset - first) > 2.0 * tick) elsewhere.emplace_back(spikes[i], 1e3 * offset);
  }
  if (!elsewhere.empty()) {
    ADD_FAILURE() << elsewhere.size() << " of " << spikes.size() << " beats marked elsewhere than "
                  << 1e3 * first << " ms from their spike, the first at " << elsewhere.front().first
                  << " s, " << elsewhere.front().second << " ms from it";
  }
}

// Spikes whose peak after the filter stands about as high as the complex, a spike lower than
// the complex, and a complex pointing down.
std::vector<SpikeCase> Cases() {
  std::vector<SpikeCase> cases;
  for (const double rate : {250.0, 360.0, 1000.0}) {
    for (const auto& [area, complex] : {std::pair{0.009, 0.8}, std::pair{0.012, 1.2},
                                        std::pair{0.006, 0.8}, std::pair{0.012, -0.8}}) {
      cases.push_back({rate, area, complex});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PacingSpike, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SpikeCase>& info) {
                           const SpikeCase& c = info.param;
                           return std::to_string(int(c.sampleRate)) + "Hz_Spike" +
                                  std::to_string(int(std::lround(c.spikeArea * 1e3))) + "_" +
                                  (c.complex > 0 ? "Up" : "Down") +
                                  std::to_string(int(std::lround(std::abs(c.complex) * 10)));
                         });

}  // namespace
}  // namespace DetectionTest::PacingSpikeTest
