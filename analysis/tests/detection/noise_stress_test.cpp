// The built-in sample under electrode motion and muscle noise at signal-to-noise ratios of 12
// and 6 dB, as noise stress tests of QRS detectors add them: the module's chain keeps its
// sensitivity and positive predictivity (beats matched within 50 ms) above floors, half a
// percent under what it reaches, and records both with the test's results. Electrode motion, whose swings overlap
// the QRS complexes' band, is the hard one; the low-pass filter takes most muscle noise away.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "analysis/tests/detection/module_detection.h"

namespace DetectionTest::NoiseStressTest {
namespace {

struct StressCase {
  const char* name;
  double PendrelHost::StressNoise::*kind;
  double ratio;          // dB
  double sensitivity;    // % at least
  double predictivity;   // % at least
};

void PrintTo(const StressCase& c, std::ostream* out) { *out << c.name; }

const StressCase kCases[] = {
    {"ElectrodeMotion12dB", &PendrelHost::StressNoise::electrodeMotion, 12.0, 97.5, 93.5},
    {"ElectrodeMotion6dB", &PendrelHost::StressNoise::electrodeMotion, 6.0, 88.5, 76.0},
    {"Muscle12dB", &PendrelHost::StressNoise::muscle, 12.0, 99.5, 99.5},
    {"Muscle6dB", &PendrelHost::StressNoise::muscle, 6.0, 99.5, 99.5},
};

class NoiseStress : public ModuleDetection, public testing::WithParamInterface<StressCase> {};

TEST_P(NoiseStress, SensitivityAndPositivePredictivityStayAboveTheirFloors) {
  PendrelHost::SyntheticEcgSettings sample;
  sample.stress.*GetParam().kind = GetParam().ratio;
  const SampleDetection found = DetectOnSample(sample, kHuman);
  const double matched = double(found.match.matched);
  const double sensitivity = 100.0 * matched / double(found.ecg.beatTimes.size());
  const double predictivity = 100.0 * matched / (matched + double(found.match.falseBeats));
  RecordProperty("sensitivity_percent", std::to_string(sensitivity));
  RecordProperty("positive_predictivity_percent", std::to_string(predictivity));
  EXPECT_GE(sensitivity, GetParam().sensitivity);
  EXPECT_GE(predictivity, GetParam().predictivity);
}

INSTANTIATE_TEST_SUITE_P(Noise, NoiseStress, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StressCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace DetectionTest::NoiseStressTest
