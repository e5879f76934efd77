// The user's corrections of the beats through the document, as the menu runs them: beats added
// and removed (within a record, across a record boundary, across two records), marks shown and
// hidden, every beat made normal; each edit followed by the analysis at once and kept with the
// document file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>

#include <unistd.h>

#include "analysis/detection/fiducial_event.h"
#include "analysis/dialogs/settings_dialog.h"
#include "analysis/engine/beat_state.h"
#include "analysis/document/document_ids.h"
#include "analysis/messages/document_messages.h"
#include "analysis/module/analysis_results.h"
#include "analysis/tests/document/analysis_host.h"
#include "host/app/host_application.h"
#include "host/framework/menu_commands.h"
#include "hostframework/extlib/arithmetic_channel_manager.h"
#include "host/documentfile/document_file.h"
#include "platform/win32/message_box.h"

namespace AnalysisDocumentTest {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Rhyth::AnalyzeMsg;
using Rhyth::BeatPosition;
using Positions = Rhyth::UserEventData::Positions;

// The text of a figure, so that two undefined figures compare equal.
std::string FigureText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// What an analysis found: every beat read (record, tick), the RR series, statistics of the
// time and frequency domains, and every measurement as the host reads it (as text, so that two
// undefined values compare equal).
struct Outcome {
  std::vector<std::tuple<LONG, LONG, double>> beats;
  std::vector<double> rr;
  DWORD normal = 0;
  std::string meanRR, sdrr, rmssd, sd1, total;
  std::vector<std::string> figures;

  static Outcome Of(Rhyth::Document& document) {
    const Rhyth::AnalysisEngine& engine = document.Engine();
    Outcome outcome;
    Rhyth::IRhythAnalysisResults* results = nullptr;
    document.QueryInterface(Rhyth::IRhythAnalysisResults::iid, reinterpret_cast<void**>(&results));
    DWORD count = 0;
    if (results) results->GetMeasurementCount(&count);
    for (DWORD i = 0; i < count; ++i) {
      double value = 0;
      results->GetMeasurement(i, nullptr, nullptr, &value);
      outcome.figures.push_back(FigureText(value));
    }
    if (results) results->Release();
    for (const Rhyth::BeatPoint& point : engine.ClassifierPoints()) {
      outcome.beats.emplace_back(point.record, point.position, point.x);
    }
    outcome.rr.assign(engine.RRIntervals().begin(), engine.RRIntervals().end());
    outcome.normal = engine.NormalCount();
    const Rhyth::TimeDomainStatistics& t = engine.TimeDomain();
    std::tie(outcome.meanRR, outcome.sdrr, outcome.rmssd, outcome.sd1) = std::make_tuple(
        FigureText(t.MeanRR()), FigureText(t.SDRR()), FigureText(t.RMSSD()), FigureText(t.SD1()));
    outcome.total = FigureText(engine.SpectrumResults().total);
    return outcome;
  }
  bool operator==(const Outcome&) const = default;
};

class DocumentMarkers : public AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    Open(TwoRecords());
    AcceptSyntheticBeats(Settings());
    Send(AnalyzeMsg::Id());
  }

 public:
  Rhyth::UserEventData& UserEvents() { return *Analysis().GetData().UserEvents(); }
  void Select(PendrelPosition start, PendrelPosition end) { Data().Selected().SelectRange(start, end); }
  HRESULT Fire(const char16_t* item) { return Tarn::FireMenuCommand(item); }
  // Whether the fiducial channel has a beat there (the analysis leaves out a record's first
  // beat, which has no RR).
  bool HasBeatAt(LONG record, LONG tick) {
    const auto beats = DocumentTest::ReadEvents<Rhyth::FiducialEvent>(
        hosted->DataObject(), Analysis().Detector().GetFiducialChannel(), record);
    return std::any_of(beats.begin(), beats.end(),
                       [tick](const Rhyth::FiducialEvent& beat) { return beat.position == tick; });
  }
  // The first beat detected in a record at or after a tick.
  LONG BeatAfter(LONG record, LONG tick) {
    for (const auto& beat : Outcome::Of(Analysis()).beats) {
      if (std::get<0>(beat) == record && std::get<1>(beat) >= tick) return std::get<1>(beat);
    }
    return -1;
  }

  // The same recording analysed from scratch in a document of its own, with the same settings,
  // selection and user's edits as they are now.
  Outcome AnalysedAfresh() {
    PendrelHost::HostedDocument fresh(PendrelHost::OpenDocument(TwoRecords()));
    fresh.StartNew();
    // With the same selection, for settings that analyse the selection.
    PendrelPosition start{}, end{};
    if (Data().Selected().GetRange(&start, &end) == S_OK) {
      fresh.Data().Selected().SelectRange(start, end);
    }
    auto& document =
        *static_cast<Rhyth::Document*>(fresh.ModuleOfType(Rhyth::DocumentTypeId::Id()));
    document.GetSettings().CopyFrom(&Settings());
    Rhyth::Document::ResetRegion(document.GetSettings());
    document.GetData().UserEvents()->Assign(UserEvents().Added(), UserEvents().Removed());
    document.SendToHost(AnalyzeMsg::Id());
    Outcome outcome = Outcome::Of(document);
    fresh.Close();
    return outcome;
  }

  // A beat added late in the first record, and a detected one removed in the second.
  void EditBeats() {
    Select({4900, 0}, {4900, 0});
    ASSERT_EQ(Fire(u"Add Beat Marker"), S_OK);
    const LONG beat = BeatAfter(1, 2000);
    Select({beat - 10, 1}, {beat + 10, 1});
    ASSERT_EQ(Fire(u"Delete Beat Marker"), S_OK);
    ASSERT_EQ(UserEvents().Added().size(), 1u);
    ASSERT_EQ(UserEvents().Removed(), (Positions{BeatPosition{beat, 1}}));
  }
  // The settings command, its dialog answered OK after `change` to the copy, and the message
  // box that may follow with `boxAnswer` (none: unanswered).
  void EditSettings(const std::function<void(Rhyth::Settings&)>& change, int boxAnswer = 0) {
    Rhyth::ScriptSettingsDialog(IDOK, [change](Rhyth::ScriptedSettingsDialog& dialog) {
      change(dialog.Copy());
    });
    if (boxAnswer) win32::QueueMessageBoxAnswer(boxAnswer);
    ASSERT_EQ(Analysis().OnCommand(Rhyth::CommandWord(1)), 0);
    win32::ClearQueuedMessageBoxAnswers();
  }
  // The document saved to a file and opened again in its place.
  void SaveAndReopen() {
    const fs::path folder =
        fs::temp_directory_path() / ("rhyth-edits-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    PendrelHost::SaveDocumentFile(*hosted, folder / "edited.pdoc");
    hosted.reset();
    hosted = PendrelHost::OpenDocumentFile(folder / "edited.pdoc").document;
    fs::remove_all(folder);
  }
  // Whether the host holds a channel of this name.
  bool HasChannel(const char16_t* name) {
    PendrelChannelRef channel{};
    IQuorString* text = Quor::String(name).GetInterface();
    Quor::ComPtr<IPendrelArithmeticChannels> channels;
    Data().Identity()->QueryInterface(IPendrelArithmeticChannels::iid,
                                      Quor::ComPtrOut<IPendrelArithmeticChannels>::Bind(channels));
    const bool found = channels->FindChannel(0, text, &channel) == S_OK;
    text->Release();
    return found;
  }
};

}  // namespace

// Add, remove, add again what was removed and remove again, within a record, over the record
// boundary and over both records: after each step the document holds what a new analysis of
// the same beat list finds.
TEST_F(DocumentMarkers, EveryEditEqualsAFreshAnalysisOfTheSameBeats) {
  const LONG firstOfSecond = BeatAfter(1, 0);
  ASSERT_GT(firstOfSecond, 0);
  struct Step {
    const char* what;
    const char16_t* item;
    PendrelPosition start, end;
    // The first beat of record 1 after the step: which of the user's sets holds it.
    std::string firstOfSecondIn;
  } steps[] = {
      {"add a beat late in the first record", u"Add Beat Marker", {4900, 0}, {4900, 0}, "none"},
      {"remove over the record boundary", u"Delete Beat Marker", {4500, 0}, {600, 1},
       "removed"},
      {"add back a beat that was removed", u"Add Beat Marker", {firstOfSecond, 1},
       {firstOfSecond + 1, 1}, "added"},
      {"remove over both records", u"Delete Beat Marker", {2000, 0}, {3000, 1}, "removed"},
  };
  const Outcome before = Outcome::Of(Analysis());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Select(step.start, step.end);
    ClearLog();
    ASSERT_EQ(Fire(step.item), S_OK);
    EXPECT_EQ(Notices(), (Strings{"start 6", "end 6"}));
    EXPECT_EQ(Outcome::Of(Analysis()), AnalysedAfresh());
    const BeatPosition place{firstOfSecond, 1};
    EXPECT_EQ(UserEvents().Added().contains(place), step.firstOfSecondIn == "added");
    EXPECT_EQ(UserEvents().Removed().contains(place), step.firstOfSecondIn == "removed");
    EXPECT_EQ(HasBeatAt(1, firstOfSecond), step.firstOfSecondIn != "removed");
  }
  EXPECT_NE(Outcome::Of(Analysis()), before);
  EXPECT_FALSE(HasBeatAt(0, 4900));
  EXPECT_TRUE(UserEvents().Removed().contains(BeatPosition{4900, 0}));
  EXPECT_FALSE(UserEvents().Added().contains(BeatPosition{4900, 0}));
}

// The results hand the host every beat of the analysed region on the beat channel, in both
// records, each at its record's time with its state; the beat the user added says so.
TEST_F(DocumentMarkers, TheResultsHoldEveryBeatAtItsTimeWithItsState) {
  EditBeats();
  Rhyth::IRhythAnalysisResults* results = nullptr;
  Analysis().QueryInterface(Rhyth::IRhythAnalysisResults::iid, reinterpret_cast<void**>(&results));
  ASSERT_NE(results, nullptr);
  DWORD count = 0;
  ASSERT_EQ(results->GetBeatCount(&count), S_OK);
  const double rate = TwoRecords().SampleRate();
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  DWORD index = 0, added = 0;
  for (const LONG record : {0, 1}) {
    for (const Rhyth::FiducialEvent& beat : DocumentTest::ReadEvents<Rhyth::FiducialEvent>(
             hosted->DataObject(), Analysis().Detector().GetFiducialChannel(), record)) {
      if (beat.position == Rhyth::kNoBeatPosition) continue;
      Rhyth::RhythBeatRow row{};
      ASSERT_EQ(results->GetBeat(index++, &row), S_OK);
      EXPECT_EQ(row.record, record);
      EXPECT_EQ(row.tick, beat.position);
      EXPECT_DOUBLE_EQ(row.time, 20.0 * record + beat.position / rate) << beat.position;
      EXPECT_TRUE(same(row.rr, beat.rr) && same(row.ff, beat.ff)) << beat.position;
      EXPECT_EQ(row.state, DWORD(Rhyth::StateOf(beat)));
      EXPECT_EQ(row.entered, beat.IsValid() && beat.IsAdmitted() ? 1u : 0u);
      added += row.userAdded;
    }
  }
  EXPECT_EQ(index, count);
  EXPECT_GT(count, 20u);
  EXPECT_EQ(added, 1u);
  Rhyth::RhythBeatRow row{};
  EXPECT_EQ(results->GetBeat(count, &row), E_INVALIDARG);
  results->Release();
}

// The results interface grew three methods: it has an id of its own, and the id it had before,
// which hosts built then ask for, gives the same table (it begins with every method they call),
// from the document and from the results themselves. A host built now asks for the new id,
// which a module answering only the earlier one does not give.
TEST_F(DocumentMarkers, TheResultsAnswerTheirOwnIdAndTheEarlierOne) {
  constexpr GUID kEarlier = win32::ParseGuid("b7d24e90-6a31-4c8f-9e5d-13f0a8c27b64");
  EXPECT_NE(Rhyth::IRhythAnalysisResults::iid, kEarlier);
  for (const GUID& asked : {Rhyth::IRhythAnalysisResults::iid, kEarlier}) {
    Rhyth::IRhythAnalysisResults* results = nullptr;
    ASSERT_EQ(Analysis().QueryInterface(asked, reinterpret_cast<void**>(&results)), S_OK);
    ASSERT_NE(results, nullptr);
    DWORD count = 0;
    EXPECT_EQ(results->GetBeatCount(&count), S_OK);
    EXPECT_GT(count, 20u);
    for (const GUID& again : {Rhyth::IRhythAnalysisResults::iid, kEarlier}) {
      IUnknown* face = nullptr;
      EXPECT_EQ(results->QueryInterface(again, reinterpret_cast<void**>(&face)), S_OK);
      EXPECT_EQ(face, static_cast<IUnknown*>(results));
      if (face) face->Release();
    }
    results->Release();
  }
}

TEST_F(DocumentMarkers, AnAddedBeatIsABeatAndTheDocumentIsChanged) {
  ASSERT_FALSE(HasBeatAt(0, 4900));
  Select({4900, 0}, {4900, 0});
  Data().SetModified(false);
  ASSERT_EQ(Fire(u"Add Beat Marker"), S_OK);
  EXPECT_TRUE(HasBeatAt(0, 4900));
  EXPECT_EQ(UserEvents().Added(), (Positions{BeatPosition{4900, 0}}));
  EXPECT_TRUE(Data().IsModified());
  EXPECT_EQ(Analysis().GetData().dirty, 1);
}

TEST_F(DocumentMarkers, EditsSurviveSavingAndOpeningTheFile) {
  const fs::path folder = fs::temp_directory_path() /
                          ("rhyth-markers-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "edited.pdoc";
  Select({4900, 0}, {4900, 0});
  Fire(u"Add Beat Marker");
  Select({100, 1}, {1200, 1});
  Fire(u"Delete Beat Marker");
  const Outcome edited = Outcome::Of(Analysis());
  const Positions added = UserEvents().Added(), removed = UserEvents().Removed();
  ASSERT_FALSE(removed.empty());
  PendrelHost::SaveDocumentFile(*hosted, file);
  hosted.reset();
  PendrelHost::OpenedDocument opened = PendrelHost::OpenDocumentFile(file);
  hosted = std::move(opened.document);
  EXPECT_TRUE(opened.problems.empty());
  EXPECT_EQ(UserEvents().Added(), added);
  EXPECT_EQ(UserEvents().Removed(), removed);
  EXPECT_EQ(Outcome::Of(Analysis()), edited);
  hosted.reset();
  fs::remove_all(folder);
}

TEST_F(DocumentMarkers, RemovingWhereNoBeatIsStillReanalyses) {
  // Between two beats of a 60-a-minute heart.
  const LONG beat = BeatAfter(0, 1000);
  Select({beat + 50, 0}, {beat + 150, 0});
  ClearLog();
  Fire(u"Delete Beat Marker");
  EXPECT_EQ(Notices(), (Strings{"start 6", "end 6"}));
  EXPECT_TRUE(UserEvents().Removed().empty());
}

// With nothing selected the selection's place is the "no position" words: a beat added there
// would be kept in the file.
TEST_F(DocumentMarkers, AddingWithNothingSelectedAddsNothingAndSaysSo) {
  ClearLog();
  EXPECT_FALSE(Analysis().AddMarker());
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(UserEvents().Added().empty());
  EXPECT_EQ(PendrelHost::HostApplication::Instance().StatusText(),
            u"Nothing is selected. Select the place of the beat to add.");
}

TEST_F(DocumentMarkers, ABusyHostEditsNothing) {
  Select({4900, 0}, {4900, 0});
  Data().Sampling().SetBusy(true);
  ClearLog();
  EXPECT_FALSE(Analysis().AddMarker());
  EXPECT_FALSE(Analysis().RemoveMarker());
  EXPECT_FALSE(Analysis().SetAllBeatsNormal());
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(UserEvents().Added().empty());
}

TEST_F(DocumentMarkers, ShowingMarksLinksTheBeatsToTheSourceAndKeepsThemLinkedThroughEdits) {
  const DWORD fiducial = Analysis().Detector().GetFiducialChannel().index;
  ASSERT_TRUE(ExtLib::HasMarkerLink(Data().Identity(), fiducial, 0));
  Select({4900, 0}, {4900, 0});
  Fire(u"Add Beat Marker");
  EXPECT_TRUE(ExtLib::HasMarkerLink(Data().Identity(), fiducial, 0));
  Fire(u"Show Beat Markers");
  EXPECT_FALSE(ExtLib::HasMarkerLink(Data().Identity(), fiducial, 0));
  EXPECT_EQ(Settings().source.markersShown, 0);
  Select({100, 1}, {1200, 1});
  Fire(u"Delete Beat Marker");
  EXPECT_FALSE(ExtLib::HasMarkerLink(Data().Identity(), fiducial, 0));
}

// ---- All beats normal -------------------------------------------------------------------------

TEST_F(DocumentMarkers, AllBeatsNormalWidensTheLimitsToEveryBeat) {
  // Limits that make most of the synthetic beats ectopic, which still enter the series.
  Settings().classifier = {0.95, 1.0, 0.2, 0.3};
  Settings().analysis.excludeEctopic = 0;
  Send(AnalyzeMsg::Id());
  ASSERT_LT(Analysis().Engine().NormalCount(), Analysis().Engine().RRIntervals().GetCount());
  const Rhyth::ClassifierRanges observed = Analysis().Engine().Ranges();
  Settings().dirty = 0;
  Settings().inUse = 0;
  ClearLog();
  ASSERT_EQ(Fire(u"Classify all Beats as Normal"), S_OK);
  EXPECT_EQ(Notices(), (Strings{"start 4", "end 4"}));
  const Rhyth::ClassifierLimits& limits = Settings().classifier;
  EXPECT_DOUBLE_EQ(limits.rrHigh, observed.rrHigh * 1.05);
  EXPECT_DOUBLE_EQ(limits.rrLow, observed.rrLow - 0.05 * observed.rrHigh);
  EXPECT_DOUBLE_EQ(limits.complexityHigh, observed.ffHigh * 1.05);
  EXPECT_EQ(Analysis().Engine().NormalCount(), Analysis().Engine().RRIntervals().GetCount());
  // Kept with the document: marked changed and announced, or a save would lose the limits.
  EXPECT_EQ(Settings().dirty, 1);
  EXPECT_EQ(Settings().inUse, 1);
}

TEST_F(DocumentMarkers, AllBeatsNormalAfterAClearDoesNothing) {
  Send(Rhyth::ClearAnalysisMsg::Id());
  const Rhyth::ClassifierLimits before = Settings().classifier;
  ClearLog();
  EXPECT_FALSE(Analysis().SetAllBeatsNormal());
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Settings().classifier.rrHigh, before.rrHigh);
}

// ---- Edits through changes of the settings ------------------------------------------------------

// Settings that only classify and measure the same beats keep every edit: the document holds
// what a new analysis of the same beats under those settings finds, and so does its file.
TEST_F(DocumentMarkers, SettingsThatCannotMoveABeatKeepEveryEdit) {
  EditBeats();
  const Positions added = UserEvents().Added(), removed = UserEvents().Removed();
  using Change = std::function<void(Rhyth::Settings&)>;
  const std::pair<const char*, Change> cases[] = {
      {"RR limits", [](Rhyth::Settings& s) { s.classifier.rrLow = 0.99; }},
      {"form factor limits", [](Rhyth::Settings& s) { s.classifier.complexityLow = 0.0; }},
      {"ectopic beats kept", [](Rhyth::Settings& s) { s.analysis.excludeEctopic = 0; }},
      {"histogram bins", [](Rhyth::Settings& s) { s.analysis.binWidth = 0.02; }},
      {"automatic bins", [](Rhyth::Settings& s) { s.analysis.automaticBinWidth = 1; }},
      {"pRRx threshold", [](Rhyth::Settings& s) { s.analysis.prrxThreshold = 0.01; }},
      {"SDARR segments", [](Rhyth::Settings& s) { s.analysis.sdarrSegmentLength = 10; }},
      {"maximum frequency", [](Rhyth::Settings& s) { s.spectrum.maxFrequency = 0.45; }},
      {"frequencies", [](Rhyth::Settings& s) { s.spectrum.frequencyCount = 200; }},
      {"a band edge", [](Rhyth::Settings& s) { s.spectrum.lfHigh = s.spectrum.hfLow = 0.2; }},
      {"spectral window", [](Rhyth::Settings& s) { s.spectrum.window = Rhyth::kWindowHamming; }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    win32::ClearShownMessageBoxes();
    EditSettings(change);
    EXPECT_TRUE(win32::ShownMessageBoxes().empty());
    EXPECT_EQ(UserEvents().Added(), added);
    EXPECT_EQ(UserEvents().Removed(), removed);
    EXPECT_TRUE(HasBeatAt(0, 4900));
    const Outcome kept = Outcome::Of(Analysis());
    EXPECT_EQ(kept, AnalysedAfresh());
    SaveAndReopen();
    EXPECT_EQ(UserEvents().Added(), added);
    EXPECT_EQ(UserEvents().Removed(), removed);
    EXPECT_EQ(Outcome::Of(Analysis()), kept);
  }
}

// Settings that find the beats anew keep, without asking, the edits that still fit: the added
// beat where the recording has data, the removal at the beat now found within the QRS width.
TEST_F(DocumentMarkers, SettingsThatFindTheBeatsAnewKeepTheEditsThatStillFit) {
  EditBeats();
  const BeatPosition removedBeat = *UserEvents().Removed().begin();
  using Change = std::function<void(Rhyth::Settings&)>;
  const std::pair<const char*, Change> cases[] = {
      {"low-pass filter", [](Rhyth::Settings& s) { s.detection.lowPassCutoff = 20; }},
      {"levelling window", [](Rhyth::Settings& s) { s.detection.levellingWindow = 3; }},
      {"noise level", [](Rhyth::Settings& s) { s.detection.noiseLevel = 0.01; }},
      {"peak height", [](Rhyth::Settings& s) { s.detection.minPeakHeight = 2; }},
      {"minimum period", [](Rhyth::Settings& s) { s.detection.minPeriod = 0.25; }},
      {"QRS width", [](Rhyth::Settings& s) { s.detection.qrsWidth = 0.12; }},
      {"region", [this](Rhyth::Settings& s) {
         s.source.selectionOnly = 1;
         Select({0, 0}, {4000, 1});
       }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    win32::ClearShownMessageBoxes();
    EditSettings(change);
    EXPECT_TRUE(win32::ShownMessageBoxes().empty());
    EXPECT_EQ(UserEvents().Added(), (Positions{BeatPosition{4900, 0}}));
    ASSERT_EQ(UserEvents().Removed().size(), 1u);
    const BeatPosition removal = *UserEvents().Removed().begin();
    EXPECT_EQ(removal.record, 1);
    EXPECT_LE(std::abs(removal.offset - removedBeat.offset),
              std::lround(Settings().detection.qrsWidth * 250.0));
    EXPECT_FALSE(HasBeatAt(1, removal.offset));
    EXPECT_EQ(Outcome::Of(Analysis()), AnalysedAfresh());
    EXPECT_EQ(PendrelHost::HostApplication::Instance().StatusText(),
              u"Beats edited by hand: 1 added and 1 removed are kept; 0 added are now found by the "
              u"detection.");
  }
}

// A beat added by hand that the new detection finds within the QRS width gives way to the beat
// found: two beats so close would make an interval no heart beats. (It is added where the
// detection found none: a minimum peak height above every complex hides them all.)
TEST_F(DocumentMarkers, AnAddedBeatThatTheDetectionNowFindsGivesWayToIt) {
  const LONG beat = BeatAfter(0, 2000);
  EditSettings([](Rhyth::Settings& s) { s.detection.minPeakHeight = 1000; });
  ASSERT_FALSE(HasBeatAt(0, beat));
  Select({beat + 5, 0}, {beat + 5, 0});
  ASSERT_EQ(Fire(u"Add Beat Marker"), S_OK);
  ASSERT_TRUE(HasBeatAt(0, beat + 5));
  win32::ClearShownMessageBoxes();
  EditSettings([](Rhyth::Settings& s) { s.detection.minPeakHeight = 3; });
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
  EXPECT_EQ(UserEvents().IsEmpty(nullptr), S_OK);
  EXPECT_TRUE(HasBeatAt(0, beat));
}

// A beat added within the detection's minimum period of a beat found (or added) there would be
// a double beat: it is refused, nothing changes, and the user is told how far the beat is, on
// the status line and in a message box. Early in the record and later on.
TEST_F(DocumentMarkers, ADoubleBeatIsRefusedAndTheUserToldWhy) {
  constexpr double kTicksPerSecond = 250.0;
  const LONG period = std::lround(Settings().detection.minPeriod * kTicksPerSecond);
  const LONG first = BeatAfter(0, 0), later = BeatAfter(0, 2500);
  const struct {
    LONG at;
    const char16_t* said;  // null: added
  } cases[] = {
      {first, u"A beat is already found 0 ms from this place"},
      {first + 5, u"A beat is already found 20 ms from this place"},
      {later - 5, u"A beat is already found 20 ms from this place"},
      {later + period - 1, u"296 ms from this place, within the detection's minimum period"},
      {later + period + 1, nullptr},
  };
  ASSERT_EQ(period, 75);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    Select({c.at, 0}, {c.at, 0});
    const Outcome before = Outcome::Of(Analysis());
    win32::ClearShownMessageBoxes();
    ClearLog();
    const bool added = Analysis().AddMarker();
    if (!c.said) {
      EXPECT_TRUE(HasBeatAt(0, c.at));
      EXPECT_EQ(UserEvents().Added(), (Positions{BeatPosition{c.at, 0}}));
      continue;
    }
    EXPECT_FALSE(added);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(UserEvents().Added().empty());
    EXPECT_EQ(Outcome::Of(Analysis()), before);
    const std::u16string status = PendrelHost::HostApplication::Instance().StatusText();
    EXPECT_NE(status.find(c.said), std::u16string::npos) << Quor::String(status).ToUtf8String();
    EXPECT_NE(status.find(u"double beat"), std::u16string::npos);
    ASSERT_EQ(win32::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(win32::ShownMessageBoxes()[0].text, status);
  }
}

// A removed beat that the new settings no longer find, or an added one whose place is off the
// recording, would go: the user is asked first, told what goes, and Cancel (as no answer)
// leaves the settings, the edits and the analysis as they were.
TEST_F(DocumentMarkers, SettingsThatWouldDiscardEditsAskFirst) {
  EditBeats();
  // As a document keeps it whose recording was cut short.
  const BeatPosition offTheRecording{999999, 0};
  UserEvents().Add(&offTheRecording, FALSE);
  const Positions added = UserEvents().Added(), removed = UserEvents().Removed();
  const Outcome before = Outcome::Of(Analysis());
  Quor::ComPtr<Rhyth::Settings> settings;
  settings.Attach(Settings().Clone());
  const BYTE dataDirty = Analysis().GetData().dirty;
  const auto findNoBeat = [](Rhyth::Settings& s) { s.detection.minPeakHeight = 1000; };
  for (const int answer : {IDCANCEL, 0}) {
    SCOPED_TRACE(answer ? "cancelled" : "not answered");
    win32::ClearShownMessageBoxes();
    ClearLog();
    EditSettings(findNoBeat, answer);
    const std::vector<win32::ShownMessageBox> boxes = win32::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style & 0xF, MB_OKCANCEL);
    EXPECT_NE(boxes[0].text.find(u"Beats added by hand: 1 kept, 0 now found, 1 discarded."),
              std::u16string::npos);
    EXPECT_NE(boxes[0].text.find(u"Beats removed by hand: 0 kept, 1 discarded."),
              std::u16string::npos);
    EXPECT_EQ(Settings().Compare(settings.Get()), 0u);
    EXPECT_EQ(UserEvents().Added(), added);
    EXPECT_EQ(UserEvents().Removed(), removed);
    EXPECT_EQ(Analysis().GetData().dirty, dataDirty);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Outcome::Of(Analysis()), before);
    // The detection that found it out is gone, and the document's child data are back.
    EXPECT_FALSE(HasChannel(u"Rhyth_pFID"));
    EXPECT_TRUE(EventIdCache());
  }
  EditSettings(findNoBeat, IDOK);
  EXPECT_EQ(Settings().detection.minPeakHeight, 1000.0);
  EXPECT_EQ(UserEvents().Added(), (Positions{BeatPosition{4900, 0}}));
  EXPECT_TRUE(UserEvents().Removed().empty());
  EXPECT_TRUE(HasBeatAt(0, 4900));
  EXPECT_EQ(Outcome::Of(Analysis()), AnalysedAfresh());
}

}  // namespace AnalysisDocumentTest
