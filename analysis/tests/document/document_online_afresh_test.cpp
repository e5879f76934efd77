// Half an hour of the built-in sample with premature ventricular beats of both polarities and
// electrode motion, sampled by the host's simulated device while the analysis follows it online, ends with what
// opening the finished recording and analysing it gives: the same beats, beat for beat (tick,
// class, FF and RR), and the same results but for what online analysis does its own way (the
// histogram's median), at every block size the host may deliver, from one sample to the whole
// recording, with ectopic beats kept in the analysis and left out.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/tests/document/online_session.h"
#include "host/recording/synthetic_ecg.h"

namespace AnalysisDocumentTest {
namespace {

PendrelHost::Recording HalfAnHourWithVentricularBeats() {
  PendrelHost::SyntheticEcgSettings sample;
  sample.sampleRate = 250.0;
  sample.duration = 1800.0;
  sample.meanHeartRate = 75.0;
  sample.noise = 0.03;
  sample.stress.electrodeMotion = 12.0;
  sample.rhythm.ventricular.share = 0.05;
  sample.rhythm.ventricular.shapes = {{PendrelHost::ComplexForm::kVentricular, 0.14, -1.0},
                                      {PendrelHost::ComplexForm::kVentricular, 0.12, 0.8}};
  return PendrelHost::MakeSyntheticEcg(sample).recording;
}

class OnlineAfresh : public OnlineSession {};

TEST_F(OnlineAfresh, HalfAnHourWithVentricularBeatsEndsAsItsAnalysisAfreshAtEveryBlockSize) {
  const PendrelHost::Recording recording = HalfAnHourWithVentricularBeats();
  // One sample, a prime, the sink's 200 ms (50 ticks at 250 Hz), about 4 s, 14.4 s, the whole.
  for (const BYTE excludeEctopic : {BYTE(0), BYTE(1)}) {
    for (const int64_t block : {int64_t(1), int64_t(97), int64_t(0), int64_t(1000),
                                int64_t(3600), int64_t(1) << 30}) {
      SCOPED_TRACE(testing::Message() << "block of " << block << " ticks, ectopic beats "
                                      << (excludeEctopic ? "left out" : "kept"));
      OpenForSampling(PendrelHost::Recording(recording));
      Settings().analysis.excludeEctopic = excludeEctopic;
      ASSERT_EQ(Replay({0.0, block, 0}).firstFailure, S_OK);
      const Afresh afresh = AnalyseAfresh();
      const auto ectopic = std::count_if(afresh.beats.begin(), afresh.beats.end(), [](const auto& beat) {
        const DWORD beatClass = beat.flags & 0xFF;
        return beatClass != 0 && beatClass != Rhyth::kBeatUnclassified;
      });
      EXPECT_GT(ectopic, 50);
      ExpectSameBeats(OnlineBeats(), afresh.beats);
      ExpectOfflineResults(*afresh.engine);
    }
  }
}

}  // namespace
}  // namespace AnalysisDocumentTest
