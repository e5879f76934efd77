// Single-sample pops (an electrode's, a converter's bit error) of 5 and 50 mV, up and down, on
// the built-in sample at 250, 360 and 1000 Hz: between beats, on a T wave, on a QRS complex's
// upstroke 20 ms before its peak, and on the record's first and last samples. None is a beat,
// none moves a beat by a tick or more, and no beat is lost but one whose complex a pop sits on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/tests/detection/module_detection.h"
#include "host/tests/signal/signal_test_support.h"

namespace DetectionTest::PopsTest {
namespace {

struct Pop {
  double at;     // s
  float height;  // mV
};

std::vector<LONG> Positions(const Detection& detection) {
  std::vector<LONG> positions;
  for (const Rhyth::FiducialEvent& beat : detection.beats) positions.push_back(beat.position);
  return positions;
}

class Pops : public ModuleDetection, public testing::WithParamInterface<double> {};

TEST_P(Pops, AreNoBeatsAndMoveNone) {
  const double rate = GetParam();
  PendrelHost::SyntheticEcgSettings settings;
  settings.sampleRate = rate;
  settings.duration = 40.0;
  const PendrelHost::SyntheticEcg ecg = PendrelHost::MakeSyntheticEcg(settings);
  const std::span<const float> samples = ecg.recording.Samples(0, 0);
  const std::vector<float> clean(samples.begin(), samples.end());
  const Detection before = DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {clean}), kHuman);
  ASSERT_EQ(before.beats.size(), ecg.beatTimes.size());

  const std::vector<double>& beats = ecg.beatTimes;
  const double end = double(clean.size() - 1) / rate;
  std::vector<Pop> pops = {{0.0, 50.0f}, {end, -50.0f}};
  const float heights[] = {5.0f, 50.0f, -5.0f, -50.0f};
  for (std::size_t k = 0; k < 12; ++k) {
    const std::size_t beat = 3 + 3 * k;
    const double between = 0.5 * (beats[beat] + beats[beat + 1]);
    const double tWave = beats[beat] + 0.25 * (beats[beat + 1] - beats[beat]);
    pops.push_back({k % 2 ? between : tWave, heights[k % 4]});
  }
  const double onQrs = beats[10] - 0.02;
  pops.push_back({onQrs, 50.0f});
  std::vector<float> popped = clean;
  for (const Pop& pop : pops) popped[std::size_t(std::lround(pop.at * rate))] += pop.height;
  const Detection after = DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {popped}), kHuman);

  // The beat a pop sits on may be lost, no other; every beat found is where it was.
  std::vector<LONG> expected = Positions(before);
  const auto onIt = std::find_if(expected.begin(), expected.end(), [&](LONG tick) {
    return std::abs(double(tick) / rate - onQrs) < 0.1;
  });
  std::vector<LONG> found = Positions(after);
  if (found.size() < expected.size()) expected.erase(onIt);
  EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, Pops, testing::Values(250.0, 360.0, 1000.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::to_string(int(info.param)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest::PopsTest
