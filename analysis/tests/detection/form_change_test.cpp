// A record whose complexes change form midway: deep QS complexes (no R wave) for its first
// forty beats, then over twenty beats an R wave grows before the trough, to stand as high as the
// S is deep for the last forty, as a lead's complexes turn when the heart's axis shifts. With the
// human preset every complex is marked on its own main wave: a QS complex on its trough, an RS
// complex on its R wave, not on the S trough where the QS complexes before it were marked (those
// of the change itself may be marked on either, and so may the RS complexes while the shape the
// search learnt from the last sixteen beats is still that of the change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/tests/detection/module_detection.h"
#include "host/tests/signal/signal_test_support.h"

namespace DetectionTest::FormChangeTest {
namespace {

constexpr double kInterval = 0.8;  // s between beats
constexpr int kBeatsOfEachForm = 40;
constexpr int kBeatsOfTheChange = 20;
// The beats whose average a shape of the fiducial search follows.
constexpr int kShapeMemory = 16;
constexpr double kRLead = 0.025;   // s from the R wave's peak to the S trough

double Wave(double t, double at, double height, double width) {
  const double x = (t - at) / width;
  return height * std::exp(-0.5 * x * x);
}

struct FormChange {
  std::vector<float> samples;
  std::vector<double> troughs;  // s: each complex's trough (the QS's, or the RS's S)
  std::vector<double> rWaves;   // of each complex, against its trough's depth
};

FormChange Record(double rate) {
  FormChange record;
  const int beats = 2 * kBeatsOfEachForm + kBeatsOfTheChange;
  const std::size_t count = std::size_t((beats + 1) * kInterval * rate);
  record.samples.assign(count, 0.0f);
  uint32_t state = 93;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const double t = double(i) / rate;
    const double noise = 0.01 * (double((state >> 8) % 1000u) / 500.0 - 1.0);
    record.samples[i] = float(0.1 * std::sin(2.0 * M_PI * 0.25 * t) + noise);
  }
  for (int beat = 0; beat < beats; ++beat) {
    const double trough = 0.5 + beat * kInterval;
    const double r = std::clamp(double(beat - kBeatsOfEachForm + 1) / kBeatsOfTheChange, 0.0, 1.0);
    const bool rs = r > 0.0;
    record.troughs.push_back(trough);
    record.rWaves.push_back(r);
    const std::size_t from = std::size_t((trough - 0.3) * rate), to = std::size_t((trough + 0.5) * rate);
    for (std::size_t i = from; i < std::min(to, count); ++i) {
      const double t = double(i) / rate;
      double v = Wave(t, trough - 0.16, 0.12, 0.02);           // P wave
      v += Wave(t, trough, -1.2, rs ? 0.010 : 0.016);           // QS, or the S of the RS
      if (rs) v += Wave(t, trough - kRLead, 1.2 * r, 0.009);   // R wave
      v += Wave(t, trough + 0.3, rs ? 0.25 : -0.25, 0.045);    // T wave
      record.samples[i] += float(v);
    }
  }
  return record;
}

class FormChanges : public ModuleDetection, public testing::WithParamInterface<double> {};

TEST_P(FormChanges, EachComplexIsMarkedOnItsOwnMainWave) {
  const double rate = GetParam();
  const FormChange record = Record(rate);
  const Detection detection =
      DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {record.samples}), kHuman);
  const std::vector<double> marks = BeatTimes(detection.beats, 1.0 / rate);
  ASSERT_EQ(marks.size(), record.troughs.size());
  std::size_t onR = 0, onTrough = 0, qsComplexes = 0, rsComplexes = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const bool qs = record.rWaves[i] == 0.0;
    const bool rs = i >= std::size_t(kBeatsOfEachForm + kBeatsOfTheChange + kShapeMemory);
    if (!qs && !rs) continue;
    ++(rs ? rsComplexes : qsComplexes);
    const double offset = marks[i] - record.troughs[i];
    if (std::abs(offset - (rs ? -kRLead : 0.0)) <= 0.004) {
      ++(rs ? onR : onTrough);
    } else {
      ADD_FAILURE() << (rs ? "the RS complex" : "the QS complex") << " at " << record.troughs[i]
                    << " s is marked " << offset * 1e3 << " ms from its trough";
    }
  }
  EXPECT_GE(qsComplexes, std::size_t(kBeatsOfEachForm));
  EXPECT_GE(rsComplexes, std::size_t(kBeatsOfEachForm - kShapeMemory));
  EXPECT_EQ(onTrough, qsComplexes);
  EXPECT_EQ(onR, rsComplexes);
}

INSTANTIATE_TEST_SUITE_P(Rates, FormChanges, testing::Values(250.0, 360.0, 500.0, 1000.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::to_string(int(info.param)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest::FormChangeTest
