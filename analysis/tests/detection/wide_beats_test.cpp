// Wide beats of either polarity among narrow ones, with the human preset: premature ventricular
// beats at shares up to bigeminy, of one shape or several, QRS 100 to 180 ms wide, pointing up
// or down; bundle-branch-block rhythms; paced rhythms, whose spike and complex make one beat;
// wide premature beats as tall as the others in atrial fibrillation, alone or the first of a
// pair, soon after a narrow beat.
// Across heart rates, sample rates and noise, the module's chain finds every true beat within
// 50 ms and no other, and where there is no noise it marks each wide beat at its largest
// deflection, within a tick and a half of its true peak or trough (the low-pass filter moves a
// notched complex's peak by up to half a tick more than a narrow one's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "analysis/tests/detection/module_detection.h"

namespace DetectionTest::WideBeatsTest {
namespace {

using PendrelHost::ComplexForm;
using PendrelHost::ComplexShape;

struct WideCase {
  std::string name;
  ComplexForm dominant;
  double dominantQrs;  // s
  double share;        // of premature ventricular beats
  std::vector<ComplexShape> shapes;
  double heartRate;   // beats per minute
  double sampleRate;  // Hz
  double noise;       // mV
  bool fibrillation = false;  // the dominant rhythm irregular, with no P waves
};

void PrintTo(const WideCase& c, std::ostream* out) { *out << c.name; }

// Long enough for the normalisation's window and forty beats.
constexpr double kShortestRecording = 30.0;  // s
constexpr int kBeats = 40;

PendrelHost::SyntheticEcgSettings Sample(const WideCase& c) {
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = c.sampleRate;
  sample.meanHeartRate = c.heartRate;
  sample.qrsDuration = c.dominantQrs;
  sample.dominantForm = c.dominant;
  sample.noise = c.noise;
  sample.duration = std::max(kShortestRecording, kBeats * 60.0 / c.heartRate);
  sample.rhythm.ventricular.share = c.share;
  sample.rhythm.ventricular.shapes = c.shapes;
  // Premature beats come no closer to the beat before than the preset's minimum period allows
  // (0.3 s), with a margin.
  if (c.share > 0) sample.rhythm.ventricular.coupling = std::max(0.6, 0.36 * c.heartRate / 60.0);
  if (c.fibrillation) {
    // Irregular enough that no rhythm predicts the premature beats, which come 0.6 of an
    // interval after the beat before: 0.30 to 0.44 s at 90 and 100 bpm, down to the preset's
    // minimum period.
    sample.rhythm.fibrillation = {.present = true, .irregularity = 0.1};
    sample.duration = 90.0;
  }
  return sample;
}

class WideBeats : public ModuleDetection, public testing::WithParamInterface<WideCase> {};

TEST_P(WideBeats, EveryTrueBeatIsFoundWithin50msAndNoOther) {
  const WideCase& c = GetParam();
  const SampleDetection found = DetectOnSample(Sample(c), kHuman);
  EXPECT_EQ(found.detection.last, S_FALSE);
  const auto ventricular = std::count(found.ecg.ventricular.begin(), found.ecg.ventricular.end(), true);
  const double expected = c.share * double(found.ecg.beatTimes.size());
  // No compensatory pause follows a premature beat in fibrillation: more of them fit in.
  if (c.fibrillation) {
    EXPECT_GE(double(ventricular), expected - 2.0);
  } else {
    EXPECT_NEAR(double(ventricular), expected, 2.0);
  }
  const double tick = 1.0 / c.sampleRate;
  const std::vector<double>& truth = found.ecg.beatTimes;
  const std::vector<double> marks = BeatTimes(found.detection.beats, tick);
  ASSERT_FALSE(marks.empty());
  // Each true beat has its mark, and each mark its true beat.
  const double markTolerance = c.noise > 0.0 ? 0.05 : 1.5 * tick;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    // A complex the record's end cuts short is no beat to find.
    if (truth[i] > Sample(c).duration - c.dominantQrs) continue;
    const double mark = marks[NearestBeat(marks, truth[i])];
    EXPECT_LE(std::abs(mark - truth[i]), markTolerance)
        << (found.ecg.ventricular[i] ? "ventricular" : "dominant") << " beat at " << truth[i] << " s";
  }
  for (const double mark : marks) {
    EXPECT_LE(std::abs(truth[NearestBeat(truth, mark)] - mark), 0.05) << "false beat at " << mark << " s";
  }
}

std::string Number(double value) { return std::to_string(int(std::lround(value))); }

std::vector<WideCase> Cases() {
  struct Setting {
    double share, heartRate, sampleRate, noise;
  };
  // Each width and polarity at a share, rate, sample rate and noise of its own.
  const Setting settings[] = {
      {0.5, 40, 250, 0.05}, {0.25, 75, 1000, 0.1}, {0.1, 120, 360, 0.0}};
  std::vector<WideCase> cases;
  for (const double width : {0.10, 0.14, 0.18}) {
    for (const double height : {1.0, -1.0}) {
      for (const Setting& s : settings) {
        cases.push_back({"Ventricular" + Number(width * 1000) + "ms" + (height > 0 ? "Up" : "Down") +
                             "_share" + Number(s.share * 100) + "_" + Number(s.heartRate) + "bpm_" +
                             Number(s.sampleRate) + "Hz_noise" + Number(s.noise * 1000) + "uV",
                         ComplexForm::kNarrow, 0.08, s.share,
                         {{ComplexForm::kVentricular, width, height}}, s.heartRate, s.sampleRate,
                         s.noise});
      }
    }
  }
  const std::vector<ComplexShape> multiform = {{ComplexForm::kVentricular, 0.12, 1.0},
                                               {ComplexForm::kVentricular, 0.18, -1.0},
                                               {ComplexForm::kVentricular, 0.14, -0.6}};
  const WideCase others[] = {
      {"MultiformAmongNarrow_bigeminy_60bpm_250Hz", ComplexForm::kNarrow, 0.08, 0.5, multiform,
       60, 250, 0.05},
      {"MultiformAmongBundleBranchBlock_share20_70bpm_360Hz", ComplexForm::kBundleBranchBlock,
       0.14, 0.2, multiform, 70, 360, 0.0},
      {"MultiformAmongBundleBranchBlock_bigeminy_50bpm_1000Hz", ComplexForm::kBundleBranchBlock,
       0.12, 0.5, multiform, 50, 1000, 0.1},
      {"BundleBranchBlock_40bpm_250Hz", ComplexForm::kBundleBranchBlock, 0.14, 0, {}, 40, 250, 0.0},
      {"BundleBranchBlock_180bpm_1000Hz", ComplexForm::kBundleBranchBlock, 0.12, 0, {}, 180, 1000,
       0.05},
      {"Paced_60bpm_250Hz", ComplexForm::kPaced, 0.14, 0, {}, 60, 250, 0.0},
      {"Paced_120bpm_1000Hz", ComplexForm::kPaced, 0.16, 0, {}, 120, 1000, 0.1},
      {"PacedWithVentricular_share10_70bpm_360Hz", ComplexForm::kPaced, 0.14, 0.1, multiform, 70,
       360, 0.0},
      // Wide premature beats as tall as the others in atrial fibrillation, up or down.
      {"VentricularUpInFibrillation_share15_90bpm_250Hz", ComplexForm::kNarrow, 0.08, 0.15,
       {{ComplexForm::kVentricular, 0.14, 1.0}}, 90, 250, 0.02, true},
      {"VentricularDownInFibrillation_share15_90bpm_360Hz", ComplexForm::kNarrow, 0.08, 0.15,
       {{ComplexForm::kVentricular, 0.12, -1.0}}, 90, 360, 0.05, true},
      {"MultiformInFibrillation_share20_100bpm_500Hz", ComplexForm::kNarrow, 0.08, 0.2, multiform,
       100, 500, 0.02, true},
  };
  cases.insert(cases.end(), std::begin(others), std::end(others));
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, WideBeats, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<WideCase>& info) { return info.param.name; });

}  // namespace
}  // namespace DetectionTest::WideBeatsTest

namespace DetectionTest::WideBeatsTest {
namespace {

// Each true beat of a sample has its mark within 50 ms, but for a complex the record's end cuts
// short (`widest` or less before it), and each mark its true beat; `ventricular` of them or more
// are ventricular.
void ExpectEveryTrueBeatAndNoOther(const PendrelHost::SyntheticEcgSettings& sample,
                                   const SampleDetection& found, double widest,
                                   std::ptrdiff_t ventricular) {
  const std::vector<double>& truth = found.ecg.beatTimes;
  const std::vector<double> marks = BeatTimes(found.detection.beats, 1.0 / sample.sampleRate);
  ASSERT_FALSE(marks.empty());
  EXPECT_GE(std::count(found.ecg.ventricular.begin(), found.ecg.ventricular.end(), true),
            ventricular);
  for (std::size_t i = 0; i < truth.size(); ++i) {
    if (truth[i] > sample.duration - widest) continue;
    EXPECT_LE(std::abs(marks[NearestBeat(marks, truth[i])] - truth[i]), 0.05)
        << (found.ecg.ventricular[i] ? "ventricular" : "narrow") << " beat at " << truth[i] << " s";
  }
  for (const double mark : marks) {
    EXPECT_LE(std::abs(truth[NearestBeat(truth, mark)] - mark), 0.05) << "false beat at " << mark << " s";
  }
}

// Atrial fibrillation, no interval shorter than 0.4 s, with a little noise; a share of its beats
// ventricular, of `shapes`, `coupling` of an interval after the beat before.
PendrelHost::SyntheticEcgSettings Fibrillation(double heartRate, double sampleRate,
                                               double irregularity, double duration, double share,
                                               double coupling, std::vector<ComplexShape> shapes) {
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = sampleRate;
  sample.meanHeartRate = heartRate;
  sample.noise = 0.02;
  sample.duration = duration;
  sample.rhythm.fibrillation = {.present = true, .irregularity = irregularity, .shortest = 0.4};
  sample.rhythm.ventricular.share = share;
  sample.rhythm.ventricular.coupling = coupling;
  sample.rhythm.ventricular.shapes = std::move(shapes);
  return sample;
}

// Pairs of ventricular beats in atrial fibrillation, the first 0.4 to 0.55 s after a narrow beat,
// as tall as the narrow beats but wide (160 ms), so that its slope and the envelope the chain
// finds beats on stand low, the second narrower and taller, the interval after the pair as
// irregular as any: the wide beat lies between two beats no further apart than the rhythm's
// intervals, lower than half of both, and is still a beat.
struct PairCase {
  double heartRate;   // beats per minute
  double sampleRate;  // Hz
  double height;      // of the wide beat, below 0 pointing down
};

void PrintTo(const PairCase& c, std::ostream* out) {
  *out << c.heartRate << " bpm at " << c.sampleRate << " Hz, " << c.height;
}

class WideBeatsSoonAfterNarrowOnes : public ModuleDetection,
                                     public testing::WithParamInterface<PairCase> {};

TEST_P(WideBeatsSoonAfterNarrowOnes, AreFoundWhereTheirEnvelopeStandsLow) {
  const PairCase& c = GetParam();
  PendrelHost::SyntheticEcgSettings sample =
      Fibrillation(c.heartRate, c.sampleRate, 0.1, 90.0, 0.2, 0.45 * c.heartRate / 60.0,
                   {{ComplexForm::kVentricular, 0.16, c.height},
                    {ComplexForm::kVentricular, 0.10, 1.2 * c.height}});
  sample.rhythm.ventricular.run = 2;
  ExpectEveryTrueBeatAndNoOther(sample, DetectOnSample(sample, kHuman), 0.16, 15);
}

INSTANTIATE_TEST_SUITE_P(Pairs, WideBeatsSoonAfterNarrowOnes,
                         testing::Values(PairCase{60, 250, 1.0}, PairCase{60, 360, -1.0},
                                         PairCase{75, 500, 1.0}, PairCase{75, 360, -1.0},
                                         PairCase{50, 1000, 1.0}),
                         [](const testing::TestParamInfo<PairCase>& info) {
                           return Number(info.param.heartRate) + "bpm_" +
                                  Number(info.param.sampleRate) + "Hz_" +
                                  (info.param.height > 0 ? "Up" : "Down");
                         });

// Ventricular beats in atrial fibrillation (its intervals' spread a quarter of their mean), half
// an interval or a little more after a narrow beat (0.4 to 0.55 s), their main wave about as
// tall as the narrow beats' R wave (1.05 mV against 1.2) but 160 or 180 ms wide, so that the
// envelope the chain finds beats on stands low, with a T wave 0.84 mV deep against them whose
// slopes hold the complex's contrast down; the interval after each as irregular as any, most
// often too short to search back in: every true beat is found within 50 ms, and no other.
// (Before, 2 to 8 of the 15 or more ventricular beats of each were lost.)
struct TallTWaveCase {
  double heartRate;   // beats per minute
  double sampleRate;  // Hz
  double coupling;    // of the interval
  double width;       // s, of the ventricular complexes
  double height;      // of their main wave, below 0 pointing down
};

void PrintTo(const TallTWaveCase& c, std::ostream* out) {
  *out << c.heartRate << " bpm at " << c.sampleRate << " Hz, " << c.width << " s, " << c.height;
}

class WideBeatsWithTallTWaves : public ModuleDetection,
                                public testing::WithParamInterface<TallTWaveCase> {};

TEST_P(WideBeatsWithTallTWaves, AreFoundSoonAfterNarrowOnesInFibrillation) {
  const TallTWaveCase& c = GetParam();
  const PendrelHost::SyntheticEcgSettings sample = Fibrillation(
      c.heartRate, c.sampleRate, 0.25, 120.0, 0.12, c.coupling,
      {{.form = ComplexForm::kVentricular, .duration = c.width, .height = c.height, .tWave = -1.2}});
  ExpectEveryTrueBeatAndNoOther(sample, DetectOnSample(sample, kHuman), c.width, 15);
}

INSTANTIATE_TEST_SUITE_P(
    Fibrillation, WideBeatsWithTallTWaves,
    testing::Values(TallTWaveCase{80, 250, 0.5, 0.16, 0.7}, TallTWaveCase{80, 360, 0.5, 0.18, 0.7},
                    TallTWaveCase{80, 1000, 0.5, 0.16, 0.7}, TallTWaveCase{70, 360, 0.6, 0.18, 0.7},
                    TallTWaveCase{80, 250, 0.5, 0.16, -0.7}),
    [](const testing::TestParamInfo<TallTWaveCase>& info) {
      return Number(info.param.heartRate) + "bpm_" + Number(info.param.sampleRate) + "Hz_" +
             Number(info.param.width * 1000) + "ms_" + (info.param.height > 0 ? "Up" : "Down");
    });

}  // namespace
}  // namespace DetectionTest::WideBeatsTest
