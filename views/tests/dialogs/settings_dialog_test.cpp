// The analysis settings dialog in scripted sessions over the built-in sample: what OK hands the
// document (field by field) and what it refuses, the preset and Advanced... buttons, the band
// edges' ranges as they are typed, and its help.
#include "views/dialogs/settings_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>

#include "analysis/document/document_ids.h"
#include "analysis/messages/document_messages.h"
#include "analysis/tests/document/analysis_host.h"
#include "host/app/host_application.h"
#include "platform/win32/message_box.h"
#include "views/dialogs/advanced_dialog_runner.h"

namespace SettingsDialogTest {
namespace {

using Rhyth::SettingsDialog;
using Change = std::function<void(Rhyth::Settings&)>;

constexpr DWORD kRat = 7;

// Every parameter of the settings, by name, so that a difference says which field it is.
void ExpectSameSettings(const Rhyth::Settings& actual, const Rhyth::Settings& expected) {
  using Get = double (*)(const Rhyth::Settings&);
  // Each entry reads one field as a double, so integers, flags and enums can all be compared with
  // EXPECT_DOUBLE_EQ. A Settings field missing from this table is never compared, so a new field
  // has to be added here before any session can catch a change to it.
  const std::pair<const char*, Get> fields[] = {
      {"channel index", [](const Rhyth::Settings& s) { return double(s.source.channelIndex); }},
      {"channel word", [](const Rhyth::Settings& s) { return double(s.source.channelWord); }},
      {"selection only", [](const Rhyth::Settings& s) { return double(s.source.selectionOnly); }},
      {"region start", [](const Rhyth::Settings& s) { return double(s.analysis.region.startOffset); }},
      {"region end", [](const Rhyth::Settings& s) { return double(s.analysis.region.endOffset); }},
      {"bin width", [](const Rhyth::Settings& s) { return s.analysis.binWidth; }},
      {"auto bin width", [](const Rhyth::Settings& s) { return double(s.analysis.automaticBinWidth); }},
      {"pRR threshold", [](const Rhyth::Settings& s) { return s.analysis.prrxThreshold; }},
      {"SDARR segment", [](const Rhyth::Settings& s) { return s.analysis.sdarrSegmentLength; }},
      {"exclude ectopics", [](const Rhyth::Settings& s) { return double(s.analysis.excludeEctopic); }},
      {"RR low", [](const Rhyth::Settings& s) { return s.classifier.rrLow; }},
      {"RR high", [](const Rhyth::Settings& s) { return s.classifier.rrHigh; }},
      {"complexity low", [](const Rhyth::Settings& s) { return s.classifier.complexityLow; }},
      {"complexity high", [](const Rhyth::Settings& s) { return s.classifier.complexityHigh; }},
      {"preset", [](const Rhyth::Settings& s) { return double(s.detection.preset); }},
      {"low pass", [](const Rhyth::Settings& s) { return s.detection.lowPassCutoff; }},
      {"levelling window", [](const Rhyth::Settings& s) { return s.detection.levellingWindow; }},
      {"noise", [](const Rhyth::Settings& s) { return s.detection.noiseLevel; }},
      {"peak height", [](const Rhyth::Settings& s) { return s.detection.minPeakHeight; }},
      {"QRS width", [](const Rhyth::Settings& s) { return s.detection.qrsWidth; }},
      {"minimum period", [](const Rhyth::Settings& s) { return s.detection.minPeriod; }},
      {"maximum frequency", [](const Rhyth::Settings& s) { return s.spectrum.maxFrequency; }},
      {"VLF low", [](const Rhyth::Settings& s) { return s.spectrum.vlfLow; }},
      {"VLF high", [](const Rhyth::Settings& s) { return s.spectrum.vlfHigh; }},
      {"LF low", [](const Rhyth::Settings& s) { return s.spectrum.lfLow; }},
      {"LF high", [](const Rhyth::Settings& s) { return s.spectrum.lfHigh; }},
      {"HF low", [](const Rhyth::Settings& s) { return s.spectrum.hfLow; }},
      {"HF high", [](const Rhyth::Settings& s) { return s.spectrum.hfHigh; }},
      {"frequencies", [](const Rhyth::Settings& s) { return double(s.spectrum.frequencyCount); }},
      {"spectral window", [](const Rhyth::Settings& s) { return double(s.spectrum.window); }},
  };
  // Every entry is checked rather than stopping at the first difference, so a failed session
  // reports each differing field, tagged with its name.
  for (const auto& [name, get] : fields) EXPECT_DOUBLE_EQ(get(actual), get(expected)) << name;
}

// Builds what a Rat choice should leave: the detection, classifier and spectrum presets from the
// same word, applied over whatever the settings already held, so fields that no preset sets keep
// their values.
void ApplyRat(Rhyth::Settings& s) {
  s.ApplyDetectionPreset(kRat, kRat);
  s.ApplyClassifierPreset(kRat);
  s.ApplySpectrumPreset(kRat);
}

// The detection values an accepted advanced session hands back.
void TunedDetection(Rhyth::Settings& s) {
  // An accepted advanced session writes these values into its clone. The expected settings of the
  // Advanced... sessions call the same function, so the runner and the expectations stay in step
  // if the values change.
  s.detection.minPeakHeight = 4.0;
  s.detection.lowPassCutoff = 40.0;
  s.detection.qrsWidth = 0.05;
}

// Each test opens a fresh 20.0 synthetic recording, and TearDown clears the advanced runner, so a
// runner installed by one test never answers in another.
class SettingsDialogSessions : public AnalysisDocumentTest::AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    Open(AnalysisDocumentTest::SyntheticRecording(20.0));
  }
  void TearDown() override {
    // An empty function replaces any runner that AdvancedAnswers installed. It is cleared before
    // the host is torn down.
    Rhyth::SetAdvancedDialogRunner({});
    AnalysisHost::TearDown();
  }

  // The advanced dialog answers with TunedDetection (accepted) or changes nothing (cancelled).
  void AdvancedAnswers(bool accept) {
    // The runner edits the clone the settings dialog passes it, not the document's settings. An
    // accepted answer therefore reaches the document only if the settings dialog's own OK then
    // succeeds, which the "accepted Advanced... then a refused OK" session relies on.
    Rhyth::SetAdvancedDialogRunner(
        [accept](OWL::TWindow&, Rhyth::Document&, Rhyth::Settings& clone, IUnknown* hostData) {
          EXPECT_NE(hostData, nullptr) << "the advanced dialog reads the host's data";
          if (accept) TunedDetection(clone);
          return accept;
        });
  }

  // The dialog over a copy of the document's settings, with its window made, as it stands while
  // it runs.
  std::unique_ptr<SettingsDialog> Shown() {
    // Shown always edits the fixture's copy, a clone of the document's settings. After the dialog
    // acts, a test can compare copy against Settings().
    copy.Attach(Settings().Clone());
    // Takes no parent window, a single channel name "ECG", the analysis document, the copied
    // settings and the host's data object.
    auto dialog = std::make_unique<SettingsDialog>(nullptr, std::vector<Quor::String>{u"ECG"},
                                                   Analysis(), copy.Get(), hosted->DataObject());
    // A missing template or a failed Create is reported here, and the dialog is returned either
    // way.
    EXPECT_TRUE(dialog->HasTemplate());
    EXPECT_TRUE(dialog->Create());
    return dialog;
  }

  // The settings command, its dialog answered OK with `lines`: the refusal recorded for it.
  std::u16string RunCommand(const std::vector<std::u16string>& lines) {
    // Earlier records are cleared so runs[0] is this command's dialog. The queued answer is OK,
    // together with the lines it plays into the next modal dialog.
    win32::ClearShownMessageBoxes();
    win32::QueueModalDialogAnswer(IDOK, lines);
    // Command word 1 opens the settings dialog, as the name check below confirms. The handler's
    // result is expected to be 0 whether OK is accepted or refused.
    EXPECT_EQ(Analysis().OnCommand(Rhyth::CommandWord(1)), 0);
    const auto runs = win32::ShownDialogs();
    EXPECT_FALSE(runs.empty());
    // If no dialog ran, this returns a non-empty text that matches no expected refusal. A session
    // then fails either branch of its check instead of reading runs[0] from an empty list.
    if (runs.empty()) return u"no dialog";
    EXPECT_EQ(runs[0].name, u"Rhyth Settings");
    // An empty refusal is what an accepted OK leaves; the sessions with a change expect exactly
    // that.
    return runs[0].refusal;
  }

  // The marks shown among these fields' marks.
  static std::set<int> Marked(SettingsDialog& dialog, std::initializer_list<int> fields) {
    // A field counts as marked when its error provider shows any text. MarkOf's result is used
    // directly, so every id passed in must be a field that has a mark.
    std::set<int> marked;
    for (const int id : fields)
      if (!dialog.MarkOf(id)->GetText().IsEmpty()) marked.insert(id);
    return marked;
  }

  // The settings the dialog from Shown edits, kept in the fixture so a test can still read them
  // after the dialog has acted.
  Quor::ComPtr<Rhyth::Settings> copy;
};

TEST_F(SettingsDialogSessions, WhatOkHandsTheDocument) {
  // before shapes the document ahead of the session. change turns a clone of that state into what
  // the document must hold after OK; a null change means the document must stay exactly as it was.
  struct Session {
    const char* what;
    Change before;  // the document's settings before the session
    bool advancedAccepts;
    std::vector<std::u16string> lines;
    Change change;  // null: refused, the document keeps its settings
    // Matched only as a substring of the recorded refusal, so the refusal may carry more text
    // around it.
    const char16_t* refusal = nullptr;
  } sessions[] = {
      {"RR limits typed high first", [](auto& s) { s.classifier.rrLow = 0.5; }, false,
       {u"type RR Interval=1200-800"},
       [](auto& s) {
         // 1200-800 is typed in milliseconds, high first. The document gets 0.8 and 1.2 seconds
         // with the smaller value as low, replacing the 0.5 that before set.
         s.classifier.rrLow = 0.8;
         s.classifier.rrHigh = 1.2;
       }},
      // A band typed high first is the band it names; its shared edge moves with it.
      {"a band typed high first", nullptr, false, {u"type LF=0.3-0.04"},
       [](auto& s) {
         // LF typed as 0.3-0.04 is stored as 0.04 to 0.3. LF's high edge is also HF's low edge, so
         // hfLow follows to 0.3 while hfHigh stays.
         s.spectrum.lfLow = 0.04;
         s.spectrum.lfHigh = 0.3;
         s.spectrum.hfLow = 0.3;
       }},
      {"a band named high first", nullptr, false, {u"HF=0.45-0.2"},
       [](auto& s) {
         // A line without a verb sets the field in the settings' units. HF=0.45-0.2 gives hfLow
         // 0.2 and hfHigh 0.45, and lfHigh, the shared edge, follows to 0.2.
         s.spectrum.hfLow = 0.2;
         s.spectrum.hfHigh = 0.45;
         s.spectrum.lfHigh = 0.2;
       }},
      {"Custom keeps every value", nullptr, false, {u"choose Preset=Custom"},
       [](auto& s) { s.detection.preset = Rhyth::kCustomPreset; }},
      {"Rat takes the rat preset", nullptr, false, {u"choose Preset=Rat"}, ApplyRat},
      {"an accepted Advanced... gives its detection values", nullptr, true,
       {u"choose Preset=Custom", u"click Advanced..."},
       [](auto& s) {
         // Custom is chosen first because Advanced... is disabled under a preset, as the "a
         // disabled Advanced..." session shows. The runner's tuned values then reach the document
         // through OK.
         s.detection.preset = Rhyth::kCustomPreset;
         TunedDetection(s);
       }},
      {"a cancelled Advanced... gives nothing", nullptr, false,
       {u"choose Preset=Custom", u"click Advanced..."},
       [](auto& s) { s.detection.preset = Rhyth::kCustomPreset; }},
      {"an accepted Advanced... then a refused OK", nullptr, true,
       {u"choose Preset=Custom", u"click Advanced...", u"type Number of frequencies=9"}, nullptr,
       u"Number of frequencies (Value must be in range 10 to 10000.)"},
      {"9 frequencies", nullptr, false, {u"type Number of frequencies=9"}, nullptr,
       u"One or more settings are invalid and need correcting."},
      {"10001 frequencies", nullptr, false, {u"type Number of frequencies=10001"}, nullptr,
       u"Number of frequencies (Value must be in range 10 to 10000.)"},
      {"the Selection option", nullptr, false, {u"click Selection"},
       [](auto& s) { s.source.selectionOnly = 1; }},
      {"a channel chosen", [](auto& s) { s.source.channelWord = 0x00010002; }, false,
       {u"choose Data source=ECG"}, [](auto& s) { s.source.channelWord = 0xC0000000; }},
      {"a decimal comma", nullptr, false, {u"type SDARR averaging=1,5"}, nullptr,
       u"SDARR averaging, in s (Value must be in range 1 to 3600.)"},
      // Stored as it stood, the index of no channel went into the settings as -1.
      {"no channel chosen", [](auto& s) { s.source.channelIndex = 7; }, false, {}, nullptr,
       u"Data source (Choose the channel to analyze.)"},
      {"a disabled Advanced...", nullptr, true, {u"click Advanced..."}, nullptr,
       u"'Advanced...' is disabled"},
      // Lines in the settings' own units go into the fields that show them.
      {"a preset and a field in seconds", nullptr, false,
       {u"preset=Rat", u"pRR threshold=0.02", u"RR Interval=0.1-0.2"},
       [](auto& s) {
         // ApplyRat runs first, so the typed values override the preset's. The pRR threshold of
         // 0.02 and the RR pair 0.1-0.2 are seconds here, not the milliseconds the RR field shows.
         ApplyRat(s);
         s.analysis.prrxThreshold = 0.02;
         s.classifier.rrLow = 0.1;
         s.classifier.rrHigh = 0.2;
       }},
      {"a detection value takes the Custom preset", nullptr, false, {u"Low pass filter=40"},
       [](auto& s) {
         // Typing any detection value switches the preset to Custom. The other detection values
         // stay as the previous preset left them.
         s.detection.preset = Rhyth::kCustomPreset;
         s.detection.lowPassCutoff = 40;
       }},
      // As a person's reversed pair: the dialog keeps the smaller limit low.
      {"limits named out of order", nullptr, false, {u"RR low limit=1.5"},
       [](auto& s) {
         // The typed 1.5 lies above the RR high limit, so it becomes the high and the former high,
         // 1.2, becomes the low.
         s.classifier.rrLow = 1.2;
         s.classifier.rrHigh = 1.5;
       }},
  };
  // Every session starts from this one clone of the freshly opened settings, so changes accepted
  // in an earlier session never leak into a later one.
  Quor::ComPtr<Rhyth::Settings> opened;
  opened.Attach(Settings().Clone());
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.what);
    Settings().CopyFrom(opened.Get());
    if (session.before) session.before(Settings());
    Quor::ComPtr<Rhyth::Settings> expected;
    // expected is cloned after before has run, so change only has to state what the session itself
    // alters.
    expected.Attach(Settings().Clone());
    if (session.change) session.change(*expected.Get());
    // The runner is installed again for each session, because whether Advanced... accepts differs
    // from session to session.
    AdvancedAnswers(session.advancedAccepts);

    const std::u16string refusal = RunCommand(session.lines);
    // The same 9 gives the general "invalid" text on its own but the field's range text after an
    // Advanced... session. Each refusal is therefore matched against its own session's text.
    if (session.refusal) {
      EXPECT_NE(refusal.find(session.refusal), std::u16string::npos) << Quor::String(refusal.c_str()).ToUtf8String();
    } else {
      EXPECT_EQ(refusal, u"");
    }
    // This is checked for refused sessions too: a refusal leaves every field of the document as it
    // was, even when an accepted Advanced... had already filled the clone.
    ExpectSameSettings(Settings(), *expected.Get());
  }
}

// Drives the dialog directly rather than through the command, so CanClose can be asked and the
// window inspected while the dialog is still open.
TEST_F(SettingsDialogSessions, RefusedOkShowsTheWarningAndMarksAndTheDialogStays) {
  const struct {
    const char* what;
    std::function<void(SettingsDialog&)> act;
    int mark;  // 0: the channel list's
  } cases[] = {
      {"9 frequencies", [](SettingsDialog& d) { d.Type(SettingsDialog::kFrequencyCountEdit, u"9"); },
       SettingsDialog::kFrequencyCountEdit},
      {"10001 frequencies",
       [](SettingsDialog& d) { d.Type(SettingsDialog::kFrequencyCountEdit, u"10001"); },
       SettingsDialog::kFrequencyCountEdit},
      {"1,5", [](SettingsDialog& d) { d.Type(SettingsDialog::kMaxFrequencyEdit, u"1,5"); },
       SettingsDialog::kMaxFrequencyEdit},
      {"no channel", [](SettingsDialog& d) { d.Channel().SetSelIndex(OWL::CB_ERR); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ClearShownMessageBoxes();
    // Each case gets a new dialog over a fresh copy, so one case's marks never carry into the
    // next.
    auto dialog = Shown();
    c.act(*dialog);
    // From outside, a refused OK shows as three things: CanClose is false, exactly one
    // INVALIDSETTINGSDLG has been shown, and the window still exists.
    EXPECT_FALSE(dialog->CanClose());
    const auto runs = win32::ShownDialogs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, u"INVALIDSETTINGSDLG");
    EXPECT_TRUE(dialog->IsWindow());
    // The channel list has its own mark accessor, and a table mark of 0 selects it.
    QuorControls::ErrorProvider& mark = c.mark ? *dialog->MarkOf(c.mark) : dialog->ChannelMark();
    EXPECT_FALSE(mark.GetText().IsEmpty());
    // copy still holds the document's index, so the empty CB_ERR selection was written nowhere
    // into it.
    EXPECT_EQ(copy->source.channelIndex, Settings().source.channelIndex)
        << "no channel index of -1";
  }
}

TEST_F(SettingsDialogSessions, CustomEnablesAdvancedAndRatRefillsEveryField) {
  // The dialog opens under the document's preset, where Advanced... starts out disabled.
  auto dialog = Shown();
  EXPECT_FALSE(dialog->AdvancedEnabled());
  dialog->Type(SettingsDialog::kRrLowEdit, u"700");
  dialog->Type(SettingsDialog::kBinWidthEdit, u"20");
  std::map<int, std::u16string> shown;
  // Takes a snapshot of these fields' texts after the two typed values; the ids are used as they
  // stand. Choosing Custom must leave every one of them unchanged.
  for (const int id : {120, 121, 126, 130, 132, 134, 135, 138, 139, 142, 143, 150, 151, 154, 155}) {
    shown[id] = dialog->Edit(id)->GetText();
  }

  dialog->Preset().Choose(int(Rhyth::kCustomPreset));
  EXPECT_TRUE(dialog->AdvancedEnabled());
  for (const auto& [id, text] : shown) EXPECT_EQ(dialog->Edit(id)->GetText(), text) << id;

  // Choosing Rat refills the classifier and spectrum fields from the Rat preset and disables
  // Advanced... again.
  dialog->Preset().Choose(int(kRat));
  EXPECT_FALSE(dialog->AdvancedEnabled());
  Quor::ComPtr<Rhyth::Settings> rat;
  // The expected Rat values come from ApplyRat over a clone of the document's settings, so only
  // the preset's effect is compared.
  rat.Attach(Settings().Clone());
  ApplyRat(*rat.Get());
  // Compares each field with the edit's own formatting of the value, so the check does not depend
  // on digit count or decimal separator.
  const auto shows = [&](int id, double value) {
    EXPECT_EQ(dialog->Edit(id)->GetText(),
              static_cast<DoubleEdit*>(dialog->Edit(id))->FormatValue(value))
        << id;
  };
  // The RR fields show milliseconds, so the seconds in the settings are scaled by 1000 before
  // formatting. The 700 typed earlier has been overwritten.
  shows(SettingsDialog::kRrLowEdit, rat->classifier.rrLow * 1000);
  shows(SettingsDialog::kRrHighEdit, rat->classifier.rrHigh * 1000);
  shows(SettingsDialog::kComplexityLowEdit, rat->classifier.complexityLow);
  shows(SettingsDialog::kComplexityHighEdit, rat->classifier.complexityHigh);
  shows(SettingsDialog::kMaxFrequencyEdit, rat->spectrum.maxFrequency);
  shows(SettingsDialog::kVlfLowEdit, rat->spectrum.vlfLow);
  shows(SettingsDialog::kVlfHighEdit, rat->spectrum.vlfHigh);
  shows(SettingsDialog::kLfLowEdit, rat->spectrum.lfLow);
  shows(SettingsDialog::kLfHighEdit, rat->spectrum.lfHigh);
  shows(SettingsDialog::kHfLowEdit, rat->spectrum.hfLow);
  shows(SettingsDialog::kHfHighEdit, rat->spectrum.hfHigh);
  // What no preset sets stays as typed.
  EXPECT_EQ(dialog->Edit(SettingsDialog::kBinWidthEdit)->GetText(), u"20");
}

TEST_F(SettingsDialogSessions, BandEdgeRangesFollowWhatIsTyped) {
  using Steps = std::vector<std::pair<int, std::u16string>>;
  // Short names for the three fields whose ranges the cases move.
  constexpr int kMax = SettingsDialog::kMaxFrequencyEdit;
  constexpr int kLfLow = SettingsDialog::kLfLowEdit;
  constexpr int kHfHigh = SettingsDialog::kHfHighEdit;
  const struct {
    const char* what;
    Steps typed;
    std::set<int> marked;
  } cases[] = {
      {"an empty maximum frequency ends the ranges at 10", {{kMax, u""}, {kHfHigh, u"9.5"}}, {kMax}},
      {"past 10 with an empty maximum frequency", {{kMax, u""}, {kHfHigh, u"10.5"}},
       {kMax, kHfHigh}},
      {"a maximum frequency of 0.4 marks an HF high of 0.45 at once", {{kMax, u"0.4"}}, {kHfHigh}},
      {"the mark clears when corrected", {{kMax, u"0.4"}, {kMax, u"0.5"}}, {}},
      // The VLF high is the same edge, and moves with it past the LF high.
      {"an LF low above the HF low", {{kLfLow, u"0.2"}}, {135, kLfLow}},
      {"an LF low below the VLF high", {{kLfLow, u"0.03"}}, {}},
      {"an LF low corrected", {{kLfLow, u"0.2"}, {kLfLow, u"0.1"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new dialog, so the marks come only from this case's typing.
    auto dialog = Shown();
    for (const auto& [id, text] : c.typed) dialog->Type(id, text);
    // Only these fields' marks are compared; ids without named constants are used as they stand.
    EXPECT_EQ(Marked(*dialog, {kMax, 134, 135, kLfLow, 139, 142, kHfHigh}), c.marked);
  }
  auto dialog = Shown();
  dialog->Type(kMax, u"");
  // With the maximum frequency emptied, the HF high's validator ends at 10. That is why the first
  // cases accept 9.5 and mark 10.5.
  EXPECT_EQ(static_cast<FltRangeValidator*>(dialog->Edit(kHfHigh)->GetValidator())->GetMax(), 10);
}

// The bands stay joined, as a drag in the spectrum plot keeps them: an edge that two bands share
// moves for both whichever of its fields is typed, and an edge typed past its neighbour's far
// edge is refused, naming both fields of the edge that went too far.
TEST_F(SettingsDialogSessions, TypingABandMovesTheEdgesItSharesWithItsNeighbours) {
  using Edges = std::array<double, 6>;  // VLF low, VLF high, LF low, LF high, HF low, HF high
  const struct {
    const char* what;
    std::vector<std::u16string> lines;
    Edges edges;                  // after OK
    const char16_t* refusal = nullptr;
  } sessions[] = {
      {"VLF typed", {u"type VLF=0.01-0.05"}, {0.01, 0.05, 0.05, 0.15, 0.15, 0.45}},
      {"LF typed wider", {u"type LF=0.04-0.3"}, {0, 0.04, 0.04, 0.3, 0.3, 0.45}},
      {"LF typed inside", {u"type LF=0.1-0.2"}, {0, 0.1, 0.1, 0.2, 0.2, 0.45}},
      {"HF typed", {u"type HF=0.12-0.4"}, {0, 0.04, 0.04, 0.12, 0.12, 0.4}},
      {"VLF high alone", {u"type VLF high=0.03"}, {0, 0.03, 0.03, 0.15, 0.15, 0.45}},
      {"LF low alone", {u"type LF low=0.05"}, {0, 0.05, 0.05, 0.15, 0.15, 0.45}},
      {"LF high alone", {u"type LF high=0.2"}, {0, 0.04, 0.04, 0.2, 0.2, 0.45}},
      {"HF low alone", {u"type HF low=0.1"}, {0, 0.04, 0.04, 0.1, 0.1, 0.45}},
      {"in the settings' units", {u"LF=0.05-0.25"}, {0, 0.05, 0.05, 0.25, 0.25, 0.45}},
      {"LF past the HF high", {u"type LF=0.04-0.5"}, {0, 0.04, 0.04, 0.15, 0.15, 0.45},
       u"LF high, in Hz (Value must be in range 0 to 0.45.)"},
      {"HF low below the LF low", {u"type HF=0.03-0.45"}, {0, 0.04, 0.04, 0.15, 0.15, 0.45},
       u"LF low, in Hz (Value must be in range 0 to 0.03.)"},
  };
  // Gathers the edges in the same order as Edges, so a whole band layout compares in one check.
  const auto edges = [](const Rhyth::SpectrumParams& s) {
    return Edges{s.vlfLow, s.vlfHigh, s.lfLow, s.lfHigh, s.hfLow, s.hfHigh};
  };
  // Beats are accepted and an analysis is run before the sessions, so SpectrumResults holds power
  // (total above 0) for the band check in the loop.
  AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
  Send(Rhyth::AnalyzeMsg::Id());
  Quor::ComPtr<Rhyth::Settings> opened;
  opened.Attach(Settings().Clone());
  // From the opened edges 0, 0.04, 0.04, 0.15, 0.15, 0.45, "LF typed wider" (0.04-0.3) moves
  // vlfHigh to 0.04 and hfLow to 0.3 together with LF's own edges.
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.what);
    Settings().CopyFrom(opened.Get());
    const std::u16string refusal = RunCommand(session.lines);
    // "LF past the HF high" types an LF high of 0.5, above the HF high of 0.45, so the refusal
    // names the 0 to 0.45 range of the LF high.
    if (session.refusal) {
      EXPECT_NE(refusal.find(session.refusal), std::u16string::npos)
          << Quor::String(refusal.c_str()).ToUtf8String();
    } else {
      EXPECT_EQ(refusal, u"");
    }
    // Refused sessions expect the opened edges, so a refusal leaves all six edges where they were.
    EXPECT_EQ(edges(Settings().spectrum), session.edges);
    // Every frequency counts once at most: the bands add up to the total at most.
    const Rhyth::Spectrum& power = Analysis().Engine().SpectrumResults();
    ASSERT_GT(power.total, 0.0);
    // The 1e-12 relative tolerance allows for rounding in the sum; bands that overlapped would
    // count their shared frequencies twice and exceed it.
    EXPECT_LE(power.vlf + power.lf + power.hf, power.total * (1 + 1e-12));
  }
}

TEST_F(SettingsDialogSessions, HelpAsksForTheSettingsTopic) {
  // Clears earlier help requests on the host singleton, so only this click's request is compared.
  PendrelHost::HostApplication::Instance().Reset();
  auto dialog = Shown();
  dialog->Help().Click();
  using Request = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(PendrelHost::HostApplication::Instance().HelpRequests(),
            (std::vector<Request>{{u"Rhyth_Settings2", u"RhythHelp"}}));
}

}  // namespace
}  // namespace SettingsDialogTest
