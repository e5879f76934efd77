// Records that begin or end in the middle of a complex, as a recording started or stopped at any
// moment does: the chain's filters mirror the data at the record's edges, which makes a hump of
// whatever the edge cuts. The module's chain marks no beat on the samples an edge cuts, and no
// beat that is not a true one; every true beat whose complex the record holds whole is found,
// at the same tick as in the whole recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/tests/detection/module_detection.h"
#include "host/tests/signal/signal_test_support.h"

namespace DetectionTest::RecordEdgesTest {
namespace {

// A complex lies within this much of its true beat.
constexpr double kComplexReach = 0.1;  // s

class RecordEdges : public ModuleDetection, public testing::WithParamInterface<double> {
 protected:
  PendrelHost::SyntheticEcg Whole() const {
    PendrelHost::SyntheticEcgSettings settings;
    settings.sampleRate = GetParam();
    settings.duration = 20.0;
    settings.rhythm.ventricular.share = 0.2;
    settings.rhythm.ventricular.shapes = {{PendrelHost::ComplexForm::kVentricular, 0.14, -1.0}};
    return PendrelHost::MakeSyntheticEcg(settings);
  }

  // The samples of [from, to) s of the whole recording as a recording of its own.
  PendrelHost::Recording Cut(const PendrelHost::SyntheticEcg& whole, double from, double to) const {
    const std::span<const float> x = whole.recording.Samples(0, 0);
    const auto tick = [&](double t) { return std::size_t(std::lround(t * GetParam())); };
    return PendrelHost::Testing::MakeRecording(
        GetParam(), {std::vector<float>(x.begin() + tick(from), x.begin() + tick(to))});
  }

  // The beats found in [from, to) s: each a true beat, none on the first or last sample, and
  // every true beat whose complex lies whole in the span at the tick it has in the whole record.
  void Check(const PendrelHost::SyntheticEcg& whole, double from, double to) const {
    const Detection cut = DetectOnRecording(Cut(whole, from, to), kHuman);
    const Detection all = DetectOnRecording(whole.recording, kHuman);
    const LONG offset = LONG(std::lround(from * GetParam()));
    const LONG last = LONG(std::lround(to * GetParam())) - offset - 1;
    std::vector<double> marks;
    for (const Rhyth::FiducialEvent& beat : cut.beats) {
      EXPECT_GT(beat.position, 0);
      EXPECT_LT(beat.position, last);
      marks.push_back((beat.position + offset) / GetParam());
    }
    const PendrelHost::Testing::BeatMatch match = PendrelHost::Testing::MatchBeats(whole.beatTimes, marks, 0.05);
    EXPECT_EQ(match.falseBeats, 0u);
    std::vector<LONG> wholeTicks;
    for (const Rhyth::FiducialEvent& beat : all.beats) wholeTicks.push_back(beat.position);
    for (const double t : whole.beatTimes) {
      if (t < from + kComplexReach || t > to - kComplexReach) continue;
      const LONG expected = wholeTicks[NearestBeat(BeatTimes(all.beats, 1.0 / GetParam()), t)];
      const bool found = std::any_of(cut.beats.begin(), cut.beats.end(), [&](const auto& beat) {
        return beat.position + offset == expected;
      });
      EXPECT_TRUE(found) << "true beat at " << t << " s";
    }
  }
};

TEST_P(RecordEdges, AnEdgeThroughAComplexMarksNothingThere) {
  const PendrelHost::SyntheticEcg whole = Whole();
  const std::vector<double>& beats = whole.beatTimes;
  for (const double cut : {-0.06, -0.03, -0.01, 0.0, 0.01, 0.03, 0.06}) {
    SCOPED_TRACE("cut " + std::to_string(cut) + " s from a beat");
    // Through the complexes of two early and two late beats, of either form.
    Check(whole, beats[2] + cut, beats[beats.size() - 3] + cut);
    Check(whole, beats[5] + cut, beats[beats.size() - 2] + cut);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, RecordEdges, testing::Values(250.0, 360.0, 1000.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::to_string(int(info.param)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest::RecordEdgesTest
