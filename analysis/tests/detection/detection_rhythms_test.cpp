// Rhythms that trip detectors whose threshold follows the recent beats, on the built-in sample
// with the human preset: a sudden change of rate and back, a pause, premature beats with their
// compensatory pauses, one tall beat among ordinary ones, and the baseline wander, mains and
// noise of an ambulatory recording. The module's chain finds every true beat within 50 ms and
// no other.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/tests/detection/module_detection.h"

namespace DetectionTest {
namespace {

struct RhythmCase {
  const char* name;
  void (*change)(PendrelHost::SyntheticEcgSettings&);  // of half a minute at 250 Hz
};

void PrintTo(const RhythmCase& c, std::ostream* out) { *out << c.name; }

void Ambulatory(PendrelHost::SyntheticEcgSettings& s) {
  s.baselineWander = 1.0;
  s.mains = 0.2;
  s.noise = 0.05;
}

const RhythmCase kRhythms[] = {
    {"RateJump60To150AndBack",
     [](auto& s) { s.rhythm.rateChanges = {{10.0, 150.0}, {20.0, 60.0}}; }},
    {"Pause3s", [](auto& s) { s.rhythm.pauses = {{12.0, 3.0}}; }},
    {"Pause2500msAtTheSixthBeat", [](auto& s) { s.rhythm.pauses = {{5.0, 2.5}}; }},
    {"TwoPauses2800msAnd2500ms",
     [](auto& s) { s.rhythm.pauses = {{9.0, 2.8}, {21.0, 2.5}}; }},
    {"PrematureBeatsWithCompensatoryPauses",
     [](auto& s) { s.rhythm.prematureBeats = {{8.0, 0.6}, {16.0, 0.5}, {17.5, 0.6}}; }},
    {"DoubleAmplitudeBeat", [](auto& s) { s.rhythm.beatHeights = {{12.0, 2.0}}; }},
    {"AmbulatoryWanderMainsAndNoise", Ambulatory},
    {"AmbulatoryAt1kHzWith60HzMains",
     [](auto& s) {
       Ambulatory(s);
       s.sampleRate = 1000.0;
       s.mainsFrequency = 60.0;
     }},
};

class DetectionRhythms : public ModuleDetection,
                         public testing::WithParamInterface<RhythmCase> {};

TEST_P(DetectionRhythms, FindsEveryTrueBeatWithin50msAndNoOther) {
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = 250.0;
  sample.duration = 30.0;
  GetParam().change(sample);
  const SampleDetection found = DetectOnSample(sample, kHuman);
  EXPECT_EQ(found.match.matched, found.ecg.beatTimes.size());
  EXPECT_EQ(found.match.falseBeats, 0u);
  EXPECT_GE(found.ecg.beatTimes.size(), 25u);
}

INSTANTIATE_TEST_SUITE_P(Rhythms, DetectionRhythms, testing::ValuesIn(kRhythms),
                         [](const testing::TestParamInfo<RhythmCase>& info) {
                           return std::string(info.param.name);
                         });

// Pauses of 2.5 to 6 s, flat but for the noise of an ambulatory recording (0.05 mV), three in a
// record, the first 12 s in: the beat that ends each is found, and nothing inside. A pause
// longer than the levelling window leaves windows that hold no beat, and one half as long
// windows that hold one beat and its small waves: the level those windows take from the noise
// must not raise the noise to the beats' height.
struct PauseCase {
  double length;      // s
  double sampleRate;  // Hz
};

void PrintTo(const PauseCase& c, std::ostream* out) {
  *out << c.length << " s at " << c.sampleRate << " Hz";
}

class Pauses : public ModuleDetection, public testing::WithParamInterface<PauseCase> {};

TEST_P(Pauses, EndInABeatAndHoldNone) {
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = GetParam().sampleRate;
  sample.duration = 100.0;
  sample.noise = 0.05;
  sample.baselineWander = 0.5;
  for (const double at : {12.0, 40.0, 75.0}) sample.rhythm.pauses.push_back({at, GetParam().length});
  const SampleDetection found = DetectOnSample(sample, kHuman);
  EXPECT_EQ(found.match.matched, found.ecg.beatTimes.size());
  EXPECT_EQ(found.match.falseBeats, 0u);
}

std::vector<PauseCase> PauseCases() {
  std::vector<PauseCase> cases;
  for (const double length : {2.5, 3.2, 4.5, 6.0}) {
    for (const double rate : {250.0, 360.0, 1000.0}) cases.push_back({length, rate});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Lengths, Pauses, testing::ValuesIn(PauseCases()),
                         [](const testing::TestParamInfo<PauseCase>& info) {
                           return std::to_string(int(info.param.length * 1000)) + "ms_" +
                                  std::to_string(int(info.param.sampleRate)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest

namespace DetectionTest {
namespace {

// Flat stretches of 8.5 to 60 s (a lead off, an asystole), flat but for 0.02 or 0.05 mV of
// noise, 30 s into a record: longer than all three windows the envelope's running level looks
// back over. No beat is marked inside, and the beat that ends each is found: the level of the
// beats before it, and their size, are remembered across it, however long.
struct FlatCase {
  double length;      // s
  double noise;       // mV
  double sampleRate;  // Hz
};

void PrintTo(const FlatCase& c, std::ostream* out) {
  *out << c.length << " s, " << c.noise << " mV, " << c.sampleRate << " Hz";
}

class FlatStretches : public ModuleDetection, public testing::WithParamInterface<FlatCase> {};

TEST_P(FlatStretches, HoldNoBeatAndEndInOne) {
  const FlatCase& c = GetParam();
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = c.sampleRate;
  sample.duration = 30.0 + c.length + 30.0;
  sample.noise = c.noise;
  sample.rhythm.pauses = {{30.0, c.length}};
  const SampleDetection found = DetectOnSample(sample, kHuman);
  const std::vector<double>& truth = found.ecg.beatTimes;
  const std::vector<double> marks = BeatTimes(found.detection.beats, 1.0 / c.sampleRate);
  // The stretch lies between the two beats furthest apart.
  ASSERT_GE(truth.size(), 2u);
  std::size_t last = 0;
  for (std::size_t i = 1; i + 1 < truth.size(); ++i) {
    if (truth[i + 1] - truth[i] > truth[last + 1] - truth[last]) last = i;
  }
  const double start = truth[last];
  const auto end = truth.begin() + std::ptrdiff_t(last + 1);
  ASSERT_GE(*end - start, c.length - 1.0);
  for (const double mark : marks) {
    EXPECT_FALSE(mark > start + 0.05 && mark < *end - 0.05) << "a mark inside at " << mark << " s";
  }
  EXPECT_EQ(found.match.matched, truth.size()) << "the first beat after at " << *end << " s";
  EXPECT_EQ(found.match.falseBeats, 0u);
}

std::vector<FlatCase> FlatCases() {
  std::vector<FlatCase> cases;
  const double rates[] = {250.0, 360.0, 500.0, 1000.0};
  std::size_t i = 0;
  for (const double length : {8.5, 10.0, 12.0, 20.0, 30.0, 60.0}) {
    for (const double noise : {0.02, 0.05}) cases.push_back({length, noise, rates[i++ % 4]});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Lengths, FlatStretches, testing::ValuesIn(FlatCases()),
                         [](const testing::TestParamInfo<FlatCase>& info) {
                           return std::to_string(int(info.param.length * 10)) + "ds_" +
                                  std::to_string(int(info.param.noise * 1000)) + "uV_" +
                                  std::to_string(int(info.param.sampleRate)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest
