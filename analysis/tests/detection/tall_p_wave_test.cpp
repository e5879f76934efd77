// Records whose complexes each follow a wave that could take their mark: deep, wide QS
// complexes (0.8 mV, 45 ms SD) with tall P waves (0.5 mV, 20 ms SD) 210 ms before them, whose
// envelope stands higher than the complexes', so that the peak detector gives its event on the
// P wave; QS complexes (0.65 mV) after P waves that rise slowly and fall fast (0.3 mV) to a
// segment a little lower than the one before them, so that the level around the P wave stands
// above the segment the signal rests on; and narrow complexes (1 mV) 70 ms after a slow dip
// three quarters as deep, which by size alone would be their first large wave. With the human
// preset every complex is marked on its own peak, none on the wave before it, from the record's
// first beat on and as far as 420 s in (past the search's checkpoints at every rate). And where
// the larger wave follows a narrow complex by as much (a T wave taller than its complex, as
// gentle as T waves are), the complex keeps its mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/tests/detection/module_detection.h"
#include "host/tests/signal/signal_test_support.h"

namespace DetectionTest::TallPWaveTest {
namespace {

constexpr double kInterval = 0.8;  // s between beats

double Wave(double t, double at, double height, double width) {
  const double x = (t - at) / width;
  return height * std::exp(-0.5 * x * x);
}

struct Beat {
  double height, width;  // mV, s (the standard deviation of its peak's curve)
  double rise = 0.0;     // s: that of its curve before the peak, where it rises more slowly
};

double Wave(double t, double at, const Beat& beat) {
  return Wave(t, at, beat.height, t < at && beat.rise > 0.0 ? beat.rise : beat.width);
}

// Which of the two waves of each beat is its complex.
struct Form {
  const char* name;
  Beat before, after;
  bool complexAfter;
  double depression = 0.0;  // mV: how far the segment between the waves lies below the baseline
  double lead = 0.21;       // s from the first wave's peak to the second's
};

const Form kForms[] = {
    {"TallPWavesBeforeQsComplexes", {0.5, 0.020}, {-0.8, 0.045}, true},
    {"TallTWavesAfterNarrowComplexes", {0.5, 0.010}, {0.8, 0.045}, false},
    // P waves that rise slowly and fall fast to a segment a little lower than the one before
    // them: the median around the P wave stands well above that segment.
    {"SlowPWavesBeforeQsComplexesAndADepressedSegment", {0.3, 0.003, 0.04}, {-0.65, 0.03}, true, 0.03},
    // A slow dip three quarters as deep as the narrow complex 70 ms after it is tall.
    {"SlowDipsBeforeNarrowComplexes", {-0.75, 0.025}, {1.0, 0.008}, true, 0.0, 0.07},
};

// From 0 before `from` to 1 after `to`, straight between.
double Ramp(double t, double from, double to) { return std::clamp((t - from) / (to - from), 0.0, 1.0); }

struct Case {
  Form form;
  double rate;   // Hz
  double start;  // s: the first beat's first wave
  int beats;
};

struct Record {
  std::vector<float> samples;
  std::vector<double> complexes;  // s: each beat's complex, where it is marked
};

Record MakeRecord(const Case& c) {
  Record record;
  const double start = c.start;
  const std::size_t count = std::size_t((start + c.beats * kInterval + 0.5) * c.rate);
  record.samples.assign(count, 0.0f);
  uint32_t state = 211;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const double t = double(i) / c.rate;
    const double noise = 0.01 * (double((state >> 8) % 1000u) / 500.0 - 1.0);
    record.samples[i] = float(0.1 * std::sin(2.0 * M_PI * 0.25 * t) + noise);
  }
  for (int beat = 0; beat < c.beats; ++beat) {
    const double first = start + beat * kInterval, second = first + c.form.lead;
    record.complexes.push_back(c.form.complexAfter ? second : first);
    const std::size_t from = std::size_t(std::max(0.0, first - 0.3) * c.rate);
    const std::size_t to = std::min(count, std::size_t((second + 0.6) * c.rate));
    for (std::size_t i = from; i < to; ++i) {
      const double t = double(i) / c.rate;
      double v = Wave(t, first, c.form.before);
      v += Wave(t, second, c.form.after);
      v -= c.form.depression * Ramp(t, first + 0.02, first + 0.04) * (1.0 - Ramp(t, second + 0.04, second + 0.08));
      // The QS complexes' T waves; the narrow complexes' P waves.
      v += c.form.complexAfter ? Wave(t, second + 0.3, -0.25, 0.045) : Wave(t, first - 0.16, 0.12, 0.02);
      record.samples[i] += float(v);
    }
  }
  return record;
}

class TallWaves : public ModuleDetection, public testing::WithParamInterface<Case> {};

TEST_P(TallWaves, EachBeatIsMarkedOnItsComplex) {
  const Case& c = GetParam();
  const Record record = MakeRecord(c);
  const Detection detection =
      DetectOnRecording(PendrelHost::Testing::MakeRecording(c.rate, {record.samples}), kHuman);
  const std::vector<double> marks = BeatTimes(detection.beats, 1.0 / c.rate);
  ASSERT_EQ(marks.size(), record.complexes.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_NEAR(marks[i], record.complexes[i], 1.5 / c.rate) << "beat " << i;
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Form& form : kForms) {
    for (const double rate : {250.0, 360.0, 500.0}) {
      cases.push_back({form, rate, 0.5, 40});
      cases.push_back({form, rate, 0.93, 520});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, TallWaves, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.form.name) + "_" +
                                  std::to_string(int(info.param.rate)) + "Hz_" +
                                  std::to_string(info.param.beats) + "Beats";
                         });

}  // namespace
}  // namespace DetectionTest::TallPWaveTest
