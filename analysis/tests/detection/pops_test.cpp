// Pops (an electrode's, a converter's bit error) on the built-in sample: single samples of 5 and
// 50 mV, up and down, at 250, 360 and 1000 Hz, between beats, on a T wave, on a QRS complex's
// upstroke 20 ms before its peak, and on the record's first and last samples; and runs of 1 to 3
// samples of 2 to 50 mV beside missing samples, at 250, 360 and 500 Hz. None is a beat, none
// moves a beat by a tick or more, and no beat is lost but one whose complex a pop sits on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// Pops of 1 to 3 samples (4 to 12 ms at 250 Hz, as narrow as no complex of the species is), of
// 2, 5 and 50 mV up and down, alone or beside a gap of 1 or 2 missing samples before or after
// them (an empty cell, a converter's invalid sample), between beats and on T waves, at 250, 360
// and 500 Hz. With the gaps alone the chain finds the beats it finds; with the pops beside them
// it finds the same beats at the same ticks: no pop is a beat, and none moves one.
struct PopBesideGap {
  std::size_t width;  // samples
  std::size_t gap;    // missing samples beside the pop; 0 for none
  bool gapBefore;
  float height;       // mV
};

std::vector<PopBesideGap> PopCases() {
  std::vector<PopBesideGap> pops;
  for (const float height : {2.0f, -5.0f, 50.0f, -2.0f, 5.0f, -50.0f}) {
    for (const bool gapBefore : {true, false}) {
      for (const std::size_t gap : {0, 1, 2}) {
        for (const std::size_t width : {1, 2, 3}) {
          if (gap == 0 && !gapBefore) continue;  // the same as with the gap before
          pops.push_back({width, gap, gapBefore, height});
        }
      }
    }
  }
  return pops;
}

class PopsBesideGaps : public ModuleDetection, public testing::WithParamInterface<double> {};

TEST_P(PopsBesideGaps, AreNoBeatsAndMoveNone) {
  const double rate = GetParam();
  const std::vector<PopBesideGap> pops = PopCases();
  PendrelHost::SyntheticEcgSettings settings;
  settings.sampleRate = rate;
  settings.duration = 1.1 * double(pops.size()) + 8.0;
  const PendrelHost::SyntheticEcg ecg = PendrelHost::MakeSyntheticEcg(settings);
  const std::span<const float> samples = ecg.recording.Samples(0, 0);
  std::vector<float> gapped(samples.begin(), samples.end());
  std::vector<float> popped = gapped;
  const std::vector<double>& beats = ecg.beatTimes;
  ASSERT_GT(beats.size(), pops.size() + 4);
  for (std::size_t k = 0; k < pops.size(); ++k) {
    const PopBesideGap& pop = pops[k];
    const double interval = beats[k + 3] - beats[k + 2];
    const double at = beats[k + 2] + (k % 2 ? 0.5 : 0.3) * interval;  // between beats, on a T wave
    const std::size_t first = std::size_t(std::lround(at * rate));
    const std::size_t gapFirst = pop.gapBefore ? first - pop.gap : first + pop.width;
    for (std::size_t i = 0; i < pop.gap; ++i) {
      gapped[gapFirst + i] = popped[gapFirst + i] = std::numeric_limits<float>::quiet_NaN();
    }
    for (std::size_t i = 0; i < pop.width; ++i) popped[first + i] += pop.height;
  }
  const Detection before = DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {gapped}), kHuman);
  ASSERT_GE(before.beats.size(), beats.size() - 2);
  const Detection after = DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {popped}), kHuman);
  EXPECT_EQ(Positions(after), Positions(before));
}

INSTANTIATE_TEST_SUITE_P(Rates, PopsBesideGaps, testing::Values(250.0, 360.0, 500.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::to_string(int(info.param)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest::PopsTest
