// The first minute of MIT-BIH record 100 (../shared/data/mitdb-100s) analysed as a user does it:
// the recording opened in the host, the Analyse item of the analysis menu, and the document's
// engine holding what an engine gives on the same beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "analysis/detection/fiducial_event.h"
#include "analysis/document/document_ids.h"
#include "analysis/settings/change_flags.h"
#include "analysis/tests/document/mitbih_document.h"
#include "host/framework/menu_commands.h"
#include "host/recording/recording_file.h"
#include "host/tests/signal/beat_matching.h"
#include "platform/win32/message_box.h"

namespace AnalysisDocumentTest {
namespace {

// The excerpt analysed through the document's commands.
class MitBihAnalysedDocument : public MitBihDocument {};

// Sampling rate of the record in Hz, which turns seconds into ticks: 30 s gives 10800 ticks below.
constexpr double kRate = 360.0;

// The menu command runs the analysis as a user would. A second engine then analyses the same
// channel with the same settings, and the document's time-domain and spectral results must equal
// it exactly, not just nearly.
TEST_F(MitBihAnalysedDocument, TheAnalyseCommandFindsEveryBeatAndGivesTheEnginesStatistics) {
  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Channel"), S_OK);
  Rhyth::Document& document = Analysis();
  const PendrelChannelRef fiducial = document.Detector().GetFiducialChannel();
  // Beats are read back from the fiducial channel the detector wrote, not from the engine.
  const auto beats = DocumentTest::ReadEvents<Rhyth::FiducialEvent>(hosted->DataObject(), fiducial);
  EXPECT_EQ(beats.size(), 74u);
  const Rhyth::AnalysisEngine& engine = document.Engine();
  EXPECT_EQ(engine.RRIntervals().GetCount(), 72u);
  EXPECT_EQ(engine.NormalCount(), 71u);
  EXPECT_EQ(engine.EctopicCount(), 1u);

  Rhyth::AnalysisEngine alone;
  // kChangeEverything makes the standalone engine recompute every stage from the document's data
  // source, settings and fiducial channel.
  alone.AnalyseRange(Rhyth::kChangeEverything, document.DataSource(), document.GetSettings(),
                     fiducial);
  const auto& ours = engine.TimeDomain();
  const auto& theirs = alone.TimeDomain();
  EXPECT_EQ(ours.MeanRR(), theirs.MeanRR());
  EXPECT_EQ(ours.SDRR(), theirs.SDRR());
  EXPECT_EQ(ours.RMSSD(), theirs.RMSSD());
  EXPECT_EQ(ours.PRRx(), theirs.PRRx());
  EXPECT_EQ(engine.SpectrumResults().total, alone.SpectrumResults().total);
  EXPECT_EQ(engine.SpectrumResults().hf, alone.SpectrumResults().hf);
  EXPECT_NEAR(ours.MeanRR(), 0.81, 0.01);
  // An empty message box list means the command reported no error to the user.
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
}

// New limits are the observed ranges widened by 5 % of their upper value and clamped at zero. For
// example, an observed RR range of 0.6 to 1.0 becomes 0.55 to 1.05.
TEST_F(MitBihAnalysedDocument, AllBeatsNormalTakesTheObservedRangesWidenedByFivePercent) {
  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Channel"), S_OK);
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();
  ASSERT_EQ(engine.EctopicCount(), 1u);
  const Rhyth::ClassifierRanges observed = engine.Ranges();
  ASSERT_EQ(Tarn::FireMenuCommand(u"Classify all Beats as Normal"), S_OK);
  const Rhyth::ClassifierLimits& limits = Analysis().GetSettings().classifier;
  EXPECT_DOUBLE_EQ(limits.rrLow, std::max(0.0, observed.rrLow - 0.05 * observed.rrHigh));
  EXPECT_DOUBLE_EQ(limits.rrHigh, observed.rrHigh * 1.05);
  EXPECT_DOUBLE_EQ(limits.complexityLow, std::max(0.0, observed.ffLow - 0.05 * observed.ffHigh));
  EXPECT_DOUBLE_EQ(limits.complexityHigh, observed.ffHigh * 1.05);
  // Under the widened limits the one premature beat falls inside, so every interval counts as
  // normal.
  EXPECT_EQ(engine.EctopicCount(), 0u);
  EXPECT_EQ(engine.NormalCount(), engine.RRIntervals().GetCount());
  EXPECT_EQ(engine.RRIntervals().GetCount(), 72u);
}

TEST_F(MitBihAnalysedDocument, ASelectionOfPartOfTheRecordAnalysesJustThatPart) {
  // Set before the command runs, so that Analyze Selection reads only the selected range.
  Analysis().GetSettings().source.selectionOnly = 1;
  const LONG thirtySeconds = LONG(30 * kRate);
  Data().Selected().SelectRange({0, 0}, {thirtySeconds, 0});
  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Selection"), S_OK);
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();
  const DWORD intervals = engine.RRIntervals().GetCount();
  // About half the 72 intervals of the whole minute, with slack for beats near the selection's
  // edges.
  EXPECT_GE(intervals, 33u);
  EXPECT_LE(intervals, 37u);
  // Beat times are in seconds, so no beat lies beyond the selection's end.
  for (DWORD i = 0; i < intervals; ++i) EXPECT_LT(engine.BeatTimes()[i], 30.0);
}

}  // namespace
}  // namespace AnalysisDocumentTest
