// Analysis runs through the document as the user starts them: the notices that bracket each
// change, what a run keeps and what it clears, and what the user is told when a run cannot
// find or read the beats.
#include <gtest/gtest.h>

#include "analysis/data/event_id_cache.h"
#include "analysis/dialogs/settings_dialog.h"
#include "analysis/document/document_ids.h"
#include "analysis/messages/document_messages.h"
#include "analysis/settings/change_flags.h"
#include "analysis/tests/document/analysis_host.h"
#include "host/app/host_application.h"
#include "platform/pendrel/host_events.h"
#include "platform/win32/message_box.h"

namespace AnalysisDocumentTest {
namespace {

using Strings = std::vector<std::string>;
using Rhyth::AnalyzeMsg;
using Rhyth::ClearAnalysisMsg;

// Fixture for the analysis runs. Each test starts with the synthetic recording opened and its
// synthetic beats accepted under the document's settings, so a bare analyze message finds beats
// with no further setup.
class DocumentRuns : public AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    Open(SyntheticRecording(20.0));
    AcceptSyntheticBeats(Analysis().GetSettings());
  }

 public:
  const Rhyth::AnalysisRegion& Region() { return Settings().analysis.region; }
  // This counts the engine's current RR intervals. It stays zero after a run that found no beats
  // or could not read them.
  DWORD Intervals() { return Analysis().Engine().RRIntervals().GetCount(); }
  // This sets selectionOnly as well as the range, so the next analysis takes the selection instead
  // of the whole data. The positions are {offset, 0} pairs.
  void Select(LONG start, LONG end) {
    Settings().source.selectionOnly = 1;
    Data().Selected().SelectRange({start, 0}, {end, 0});
  }
  Rhyth::UserEventData& UserEvents() { return *Analysis().GetData().UserEvents(); }
  void AddUserBeat(LONG tick) {
    const Rhyth::BeatPosition position{tick, 0};
    UserEvents().Add(&position, FALSE);
  }
  // The settings command with an editor that makes `change` to the copy and answers OK.
  void EditSettings(std::function<void(Rhyth::Settings&)> change) {
    // The script must be queued before OnCommand opens the dialog. A dialog that nobody answers
    // ends as Cancel and changes nothing.
    Rhyth::ScriptSettingsDialog(IDOK, [change](Rhyth::ScriptedSettingsDialog& dialog) {
      change(dialog.Copy());
    });
    Analysis().OnCommand(Rhyth::CommandWord(1));
  }
};

// Each case reopens the recording so no case inherits another's state. It runs the optional before
// step, then clears the log so that only the notices of the change itself are compared, in order.
TEST_F(DocumentRuns, EveryChangeIsBracketedByItsNotices) {
  struct Case {
    const char* what;
    std::function<void(DocumentRuns&)> before;
    std::function<void(DocumentRuns&)> change;
    Strings notices;
  } cases[] = {
      {"a fresh analysis", nullptr, [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       {"start 4", "end 4"}},
      {"the same region again", [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); }, {"start 4", "end 4"}},
      {"an analysis over another region", [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       [](DocumentRuns& t) {
         // Moving to a new region first brings the pair of notices that a clearing alone produces.
         // Only the clearing's start shows, and then the analysis's own pair follows.
         t.Select(0, 2500);
         t.Send(AnalyzeMsg::Id());
       },
       {"start 5", "start 4", "end 4"}},
      {"clearing", [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       [](DocumentRuns& t) { t.Send(ClearAnalysisMsg::Id()); }, {"start 5", "end 5"}},
      {"clearing the detection chain only", [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       [](DocumentRuns& t) { t.Analysis().ClearAnalysis(0xFF000000, true); },
       {"start 5", "end 5"}},
      {"a settings change that needs the engine only",
       [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       [](DocumentRuns& t) {
         // The bin width only reaches the engine, so the beats stay and only the analysis pair is
         // sent, with no clearing start.
         t.EditSettings([](Rhyth::Settings& s) { s.analysis.binWidth = 0.02; });
       },
       {"start 4", "end 4"}},
      {"a settings change of the detection chain",
       [](DocumentRuns& t) { t.Send(AnalyzeMsg::Id()); },
       [](DocumentRuns& t) {
         // A detection setting changes which beats are found, so the clearing start comes before
         // the analysis pair, just as for a new region.
         t.EditSettings([](Rhyth::Settings& s) { s.detection.lowPassCutoff = 25.0; });
       },
       {"start 5", "start 4", "end 4"}},
      {"a run that cannot read its beats", nullptr,
       [](DocumentRuns& t) {
         // Even a run that fails to read its beats sends both of its notices, so a view that saw
         // the start still sees the end.
         t.Settings().source.channelIndex = 99;  // no such channel
         t.Send(AnalyzeMsg::Id());
       },
       {"start 4", "end 4"}},
      {"clearing without an analysis", nullptr,
       [](DocumentRuns& t) { t.Send(ClearAnalysisMsg::Id()); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recording is reopened and its beats accepted for every case, because some before steps
    // leave an analysis behind.
    Open(SyntheticRecording(20.0));
    AcceptSyntheticBeats(Settings());
    if (c.before) c.before(*this);
    // The log is cleared after the before step, so a preliminary analysis adds nothing to the
    // expected list.
    ClearLog();
    c.change(*this);
    EXPECT_EQ(Notices(), c.notices);
  }
}

// With no selection the region spans the whole data, from 0 to 5000. A selection from 0 to 2500
// must give clearly fewer intervals.
TEST_F(DocumentRuns, AnAnalysisTakesTheWholeDataOrTheSelection) {
  Send(AnalyzeMsg::Id());
  EXPECT_EQ(Region(), (Rhyth::AnalysisRegion{0, 0, 5000, 0}));
  const DWORD whole = Intervals();
  EXPECT_GE(whole, 17u);
  Select(0, 2500);
  Send(AnalyzeMsg::Id());
  EXPECT_EQ(Region(), (Rhyth::AnalysisRegion{0, 0, 2500, 0}));
  // Integer arithmetic is used here. For example, whole = 19 gives 38 / 3 = 12, so the half-length
  // run must find at most 11 intervals.
  EXPECT_LT(Intervals(), whole * 2 / 3);
  // The region changed: the settings were announced to the host as modified, once.
  EXPECT_EQ(Data().Log().Announcements(), std::vector<DWORD>{0});
}

// This clearing keeps the region and the computed intervals but drops the beat the user added at
// 300. IsEmpty returning S_OK means the user events are empty.
TEST_F(DocumentRuns, ClearingTheDetectionChainKeepsTheRegionAndTheResults) {
  Send(AnalyzeMsg::Id());
  AddUserBeat(300);
  const DWORD intervals = Intervals();
  Analysis().ClearAnalysis(0xFF000000, true);
  EXPECT_TRUE(Region().IsSet());
  EXPECT_EQ(Intervals(), intervals);
  EXPECT_EQ(UserEvents().IsEmpty(nullptr), S_OK);
}

// The same region again keeps what the user edited by hand and the beat numbers.
TEST_F(DocumentRuns, AnalysingTheSameRegionAgainKeepsTheUsersEdits) {
  Send(AnalyzeMsg::Id());
  AddUserBeat(300);
  // This stores id 7 under 999 so that the test can show the cache survives the second run over
  // the same region.
  EventIdCache()->SetId(999, 7);
  Send(AnalyzeMsg::Id());
  EXPECT_EQ(UserEvents().Added().size(), 1u);
  DWORD id = 0;
  ASSERT_TRUE(EventIdCache());
  EXPECT_EQ(EventIdCache()->GetId(999, &id), S_OK);
  EXPECT_EQ(id, 7u);
  // Nothing was discarded, so the user is asked nothing.
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
}

// A new region finds its beats anew: the edits that still fit stay, and the user is asked
// before any goes; Cancel keeps everything.
TEST_F(DocumentRuns, ANewRegionKeepsTheEditsThatFitAndAsksBeforeDiscardingAny) {
  Send(AnalyzeMsg::Id());
  // Half a beat after a beat of the 60-a-minute heart, where none is found.
  ASSERT_GT(Analysis().Engine().ClassifierPoints().GetCount(), 2u);
  // At one beat a second, 125 ticks is half a beat only if there are 250 ticks a second. That rate
  // also makes the whole 5000-tick region 20 seconds long, matching SyntheticRecording(20.0).
  const LONG betweenBeats = Analysis().Engine().ClassifierPoints()[1].position + 125;
  AddUserBeat(betweenBeats);
  // The added beat lies inside 0 to 4000, so it still fits the new region. It is kept without a
  // question.
  Select(0, 4000);
  Send(AnalyzeMsg::Id());
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
  EXPECT_EQ(Region().endOffset, 4000);
  EXPECT_EQ(UserEvents().Added().size(), 1u);

  // A removal where no beat is found, as of a beat the user had added.
  const Rhyth::BeatPosition noBeat{betweenBeats + 250, 0};
  // This lands a further 250 ticks on, which is again halfway between two beats. No found beat is
  // there, so the next new-region run cannot keep this removal and has to ask.
  UserEvents().Add(&noBeat, TRUE);
  // The region and the interval count are copied here, so the test can show that a cancelled run
  // leaves both untouched.
  const Rhyth::AnalysisRegion analysed = Region();
  const DWORD intervals = Intervals();
  Select(0, 2500);
  // The answer is queued before the run, which shows its question while it runs. Cancel stops the
  // run before any clearing, so no notices are logged.
  win32::QueueMessageBoxAnswer(IDCANCEL);
  ClearLog();
  Send(AnalyzeMsg::Id());
  ASSERT_EQ(win32::ShownMessageBoxes().size(), 1u);
  EXPECT_NE(win32::ShownMessageBoxes()[0].text.find(u"Beats removed by hand: 0 kept, 1 discarded."),
            std::u16string::npos);
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Region(), analysed);
  EXPECT_EQ(Intervals(), intervals);
  EXPECT_EQ(UserEvents().Removed().size(), 1u);

  // With OK the run goes ahead: the region becomes 0 to 2500, the removal that did not fit is
  // discarded, and the added beat stays.
  win32::QueueMessageBoxAnswer(IDOK);
  Send(AnalyzeMsg::Id());
  EXPECT_EQ(Region().endOffset, 2500);
  EXPECT_TRUE(UserEvents().Removed().empty());
  EXPECT_EQ(UserEvents().Added().size(), 1u);
}

// Another source channel finds the beats anew: where it shows the same heart, every edit stays
// without a question.
TEST_F(DocumentRuns, AnotherSourceChannelKeepsTheEditsThatFit) {
  const PendrelHost::Recording one = SyntheticRecording(20.0);
  // The second recording copies channel 0 and adds a second channel with the same samples doubled.
  // It shows the same heart at twice the amplitude, so the same beats should be found on either
  // channel.
  PendrelHost::Recording two(one.SampleRate());
  two.AddChannel(one.Channel(0));
  two.AddChannel({"ECG twice", "mV"});
  two.AddRecord(0.0);
  std::vector<float> doubled(one.Samples(0, 0).begin(), one.Samples(0, 0).end());
  for (float& sample : doubled) sample *= 2.0f;
  // This appends to record 0, with one span per channel in channel order.
  two.AppendSamples(0, std::vector<std::span<const float>>{one.Samples(0, 0), doubled});
  two.CloseRecord(0);
  Open(std::move(two));
  AcceptSyntheticBeats(Settings());
  Send(AnalyzeMsg::Id());
  ASSERT_GT(Analysis().Engine().ClassifierPoints().GetCount(), 2u);
  const LONG beat = Analysis().Engine().ClassifierPoints()[1].position;
  // One edit is an addition between beats and the other a removal at a found beat. Both still fit
  // on channel 1, so neither is discarded.
  AddUserBeat(beat + 125);
  const Rhyth::BeatPosition removed{beat, 0};
  UserEvents().Add(&removed, TRUE);
  // Boxes shown so far are cleared, so that only a question raised by the channel switch would be
  // counted.
  win32::ClearShownMessageBoxes();
  EditSettings([](Rhyth::Settings& s) { s.source.channelIndex = 1; });
  EXPECT_EQ(Settings().source.channelIndex, 1u);
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
  EXPECT_EQ(UserEvents().Added().size(), 1u);
  EXPECT_EQ(UserEvents().Removed().size(), 1u);
  // More than ten intervals shows that the analysis really ran again on channel 1.
  EXPECT_GT(Intervals(), 10u);
}

// Asking for the selection when none exists stops before any run starts. The same text goes to the
// message box and to the host's status line, no notices are sent and the region stays unset.
TEST_F(DocumentRuns, ASelectionOnlyAnalysisWithoutASelectionTellsTheUser) {
  Settings().source.selectionOnly = 1;
  Send(AnalyzeMsg::Id());
  const auto boxes = win32::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(u"Nothing is selected"), std::u16string::npos);
  EXPECT_EQ(PendrelHost::HostApplication::Instance().StatusText(), boxes[0].text);
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(Region().IsSet());
}

// The unreadable channel is reported by exactly one box, the status line carries the failure, and
// no intervals remain.
TEST_F(DocumentRuns, ARunThatCannotReadItsBeatsIsReportedOnce) {
  Settings().source.channelIndex = 99;
  Send(AnalyzeMsg::Id());
  ASSERT_EQ(win32::ShownMessageBoxes().size(), 1u);
  EXPECT_NE(PendrelHost::HostApplication::Instance().StatusText().find(u"Analysis failed"),
            std::u16string::npos);
  EXPECT_EQ(Intervals(), 0u);
}

// These 5000 zero samples at 250 contain no beats, and no synthetic beats are accepted here.
// Finding none is a normal run: it is bracketed, reports nothing, and leaves zero intervals.
TEST_F(DocumentRuns, ARecordingWithoutBeatsIsNoFailure) {
  PendrelHost::Recording flat(250.0);
  flat.AddChannel({"ECG", "mV"});
  flat.AddRecord(0.0);
  const std::vector<float> zeros(5000, 0.0f);
  flat.AppendSamples(0, std::vector<std::span<const float>>{zeros});
  flat.CloseRecord(0);
  Open(std::move(flat));
  Send(AnalyzeMsg::Id());
  EXPECT_EQ(Notices(), (Strings{"start 4", "end 4"}));
  EXPECT_EQ(Intervals(), 0u);
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
}

// Closing lets go of the host's channels but not of what a later save keeps.
TEST_F(DocumentRuns, ClosingLeavesThePersistedStateAsItWas) {
  Send(AnalyzeMsg::Id());
  AddUserBeat(300);
  // Clearing both dirty flags sets up the state the test expects Close to leave untouched.
  Settings().dirty = 0;  // as after a save
  Analysis().GetData().dirty = 0;
  const Rhyth::AnalysisRegion analysed = Region();
  // This reference keeps the document alive after the host closes it, so its state can still be
  // read.
  Quor::ComPtr<Rhyth::Document> document(&Analysis());
  hosted->Close();
  EXPECT_EQ(document->GetSettings().analysis.region, analysed);
  EXPECT_EQ(document->GetData().UserEvents()->Added().size(), 1u);
  // IsDirty returns S_FALSE for a part with no unsaved change.
  EXPECT_EQ(document->GetSettings().IsDirty(), S_FALSE);
  EXPECT_EQ(document->GetData().IsDirty(), S_FALSE);
}

// The module's own channels change with every run; only a change of the analysed channel
// clears the analysis.
TEST_F(DocumentRuns, OnlyAChangeOfTheSourceChannelClearsTheAnalysis) {
  Send(AnalyzeMsg::Id());
  // A detection edit clears the analysis and then analyses again, which is why the region is still
  // set afterwards.
  EditSettings([](Rhyth::Settings& s) { s.detection.minPeakHeight = 2.5; });
  EXPECT_TRUE(Region().IsSet());
  EXPECT_GT(Intervals(), 0u);
  // A change event for a different channel must leave the analysis alone.
  Data().RaiseDataEvent(kDataEventChannelChanged, {Settings().source.channelIndex + 1});
  EXPECT_TRUE(Region().IsSet());
  // Only an event naming the analysed channel clears the region.
  Data().RaiseDataEvent(kDataEventChannelChanged, {Settings().source.channelIndex});
  EXPECT_FALSE(Region().IsSet());
}

// An unchanged OK and a Cancel over a changed copy must both leave the settings and the notices as
// they were.
TEST_F(DocumentRuns, ASettingsDialogClosedWithoutAChangeDoesNothing) {
  Send(AnalyzeMsg::Id());
  ClearLog();
  EditSettings([](Rhyth::Settings&) {});
  EXPECT_TRUE(Notices().empty());
  Rhyth::ScriptSettingsDialog(IDCANCEL, [](Rhyth::ScriptedSettingsDialog& dialog) {
    dialog.Copy().analysis.binWidth = 0.5;
  });
  Analysis().OnCommand(Rhyth::CommandWord(1));
  // This is the bin width the fixture started with. The Cancel threw away the copy's 0.5.
  EXPECT_EQ(Settings().analysis.binWidth, 0.01);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(DocumentRuns, ReselectingShowsTheAnalysedDataOnTheSourceChannel) {
  Select(500, 2500);
  Send(AnalyzeMsg::Id());
  Data().Selected().SelectRange({0, 0}, {10, 0});
  // The selection was moved away first, so this shows the message restoring the analysed 500 to
  // 2500 range and showing channel 0.
  Send(Rhyth::ReselectAnalyzedRegionMsg::Id());
  PendrelPosition start{}, end{};
  Data().Selected().GetRange(&start, &end);
  EXPECT_EQ(start, (PendrelPosition{500, 0}));
  EXPECT_EQ(end, (PendrelPosition{2500, 0}));
  ASSERT_TRUE(Data().Selected().Shown());
  EXPECT_EQ(Data().Selected().Shown()->index, 0u);
  EXPECT_EQ(Data().Selected().Shown()->low, -32000.0);
}

}  // namespace
}  // namespace AnalysisDocumentTest
