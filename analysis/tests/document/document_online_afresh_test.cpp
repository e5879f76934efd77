// The built-in sample with premature ventricular beats of both polarities and electrode motion,
// sampled by the host's simulated device while the analysis follows it online, ends with what
// opening the finished recording and analysing it gives: the same beats, beat for beat (tick,
// class, FF and RR), and the same results but for what online analysis does its own way (the
// histogram's median), at every block size the host may deliver, from one sample to the whole
// recording, with ectopic beats kept in the analysis and left out. Blocks of one sample follow ten
// minutes, the larger blocks half an hour.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "analysis/tests/document/online_session.h"
#include "host/recording/synthetic_ecg.h"

namespace AnalysisDocumentTest {
namespace {

PendrelHost::Recording WithVentricularBeats(double seconds, double ventricularShare) {
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = 250.0;
  sample.duration = seconds;
  sample.meanHeartRate = 75.0;
  sample.noise = 0.03;
  sample.stress.electrodeMotion = 12.0;
  sample.rhythm.ventricular.share = ventricularShare;
  sample.rhythm.ventricular.shapes = {{PendrelHost::ComplexForm::kVentricular, 0.14, -1.0},
                                      {PendrelHost::ComplexForm::kVentricular, 0.12, 0.8}};
  return PendrelHost::MakeSyntheticEcg(sample).recording;
}

class OnlineAfresh : public OnlineSession {
 protected:
  void ExpectEachBlockEndsAsAfresh(const PendrelHost::Recording& recording, BYTE excludeEctopic,
                                   std::initializer_list<int64_t> blocks) {
    for (const int64_t block : blocks) {
      SCOPED_TRACE(testing::Message() << "block of " << block << " ticks, ectopic beats "
                                      << (excludeEctopic ? "left out" : "kept"));
      OpenForSampling(PendrelHost::Recording(recording));
      Settings().analysis.excludeEctopic = excludeEctopic;
      ASSERT_EQ(Replay({0.0, block, 0}).firstFailure, S_OK);
      const Afresh afresh = AnalyseAfresh();
      const auto isEctopic = [](const Rhyth::FiducialEvent& beat) {
        const DWORD beatClass = beat.flags & 0xFF;
        return beatClass != 0 && beatClass != Rhyth::kBeatUnclassified;
      };
      const auto ectopic = std::count_if(afresh.beats.begin(), afresh.beats.end(), isEctopic);
      EXPECT_GT(ectopic, 50);
      ExpectSameBeats(OnlineBeats(), afresh.beats);
      ExpectOfflineResults(*afresh.engine);
    }
  }
};

// A sample at a time costs most (each block reads the filters' margins again): each such run is a
// suite of its own, so that each runs apart, over ten minutes with 10 % ventricular beats, enough
// for more than 50 of them. The other blocks, over half an hour with 5 %: a prime, the sink's
// 200 ms (50 ticks at 250 Hz), 4 s, 14.4 s, the whole; each a case of its own, run apart too.
PendrelHost::Recording TenMinutesForSampleBySample() { return WithVentricularBeats(600.0, 0.1); }
PendrelHost::Recording HalfAnHourForLargerBlocks() { return WithVentricularBeats(1800.0, 0.05); }
constexpr int64_t kLargerBlocks[] = {97, 0, 1000, 3600, int64_t(1) << 30};

class OnlineAfreshSampleBySampleWithEctopicBeatsKept : public OnlineAfresh {};

TEST_F(OnlineAfreshSampleBySampleWithEctopicBeatsKept, EndsAsItsAnalysisAfresh) {
  ExpectEachBlockEndsAsAfresh(TenMinutesForSampleBySample(), 0, {1});
}

class OnlineAfreshSampleBySampleWithEctopicBeatsLeftOut : public OnlineAfresh {};

TEST_F(OnlineAfreshSampleBySampleWithEctopicBeatsLeftOut, EndsAsItsAnalysisAfresh) {
  ExpectEachBlockEndsAsAfresh(TenMinutesForSampleBySample(), 1, {1});
}

// A block size, and whether ectopic beats are left out.
class OnlineAfreshInBlocks : public OnlineAfresh,
                             public testing::WithParamInterface<std::tuple<int64_t, BYTE>> {};

TEST_P(OnlineAfreshInBlocks, EndsAsItsAnalysisAfresh) {
  const auto [block, excludeEctopic] = GetParam();
  ExpectEachBlockEndsAsAfresh(HalfAnHourForLargerBlocks(), excludeEctopic, {block});
}

INSTANTIATE_TEST_SUITE_P(Apart, OnlineAfreshInBlocks,
                         testing::Combine(testing::ValuesIn(kLargerBlocks), testing::Values(BYTE(0), BYTE(1))));

}  // namespace
}  // namespace AnalysisDocumentTest
