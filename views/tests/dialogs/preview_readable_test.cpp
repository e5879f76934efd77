// The detection preview as the advanced dialog shows it for the host's selection, painted as its
// window shows it, on a heart with premature ventricular beats and, far into the recording, a
// few beats whose QRS stands three times as tall: one lane over the time axis with no band
// between them, the whole of the trace between the lane's top and its bottom, fitted to what is
// in view, every time label within the pane; and where a selection of minutes packs the beats
// closer than a person can tell apart, a note that says so. Selections of 10 s, 1, 5 and 10
// minutes, at the record's start and far into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "analysis/tests/document/analysis_host.h"
#include "host/recording/synthetic_ecg.h"
#include "tracedisplay/panes/time_scale.h"
#include "tracedisplay/tests/drawing_canvas.h"
#include "views/dialogs/advanced_settings_dialog.h"
#include "views/dialogs/compression_note.h"
#include "views/dialogs/rhyth_preview_pane.h"

namespace PreviewReadableTest {
namespace {

constexpr double kReadableRate = 250.0;
constexpr double kReadableSeconds = 700.0;
constexpr COLORREF kTraceInk = RGB(0, 90, 160);
// Where the tall beats stand.
constexpr double kTallBeats[] = {645.0, 652.0, 658.0};

PendrelHost::SyntheticEcg VentricularSample() {
  PendrelHost::SyntheticEcgSettings settings;
  settings.sampleRate = kReadableRate;
  settings.duration = kReadableSeconds;
  settings.rhythm.ventricular.share = 0.1;
  settings.rhythm.ventricular.shapes = {{PendrelHost::ComplexForm::kVentricular, 0.14, 1.5}};
  settings.rhythm.beatHeights = {{kTallBeats[0], 3.0}, {kTallBeats[1], 3.0}, {kTallBeats[2], 3.0}};
  return PendrelHost::MakeSyntheticEcg(settings);
}

// One sample for every test of the file: it takes a while to make.
const PendrelHost::SyntheticEcg& ReadableSample() {
  static const PendrelHost::SyntheticEcg sample = VentricularSample();
  return sample;
}

class PreviewOfTheDialog : public AnalysisDocumentTest::AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    Open(ReadableSample().recording);
    AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
    Data().Display().SetChannelColour(0, kTraceInk);
  }
  void TearDown() override {
    dialog.reset();
    AnalysisHost::TearDown();
  }

  // The dialog over the host's selection of [from, to) s, its preview painted.
  Rhyth::RhythPreviewPane& ShowSelection(double from, double to) {
    EXPECT_EQ(Data().Selected().SelectRange({LONG(from * kReadableRate), 0},
                                            {LONG(to * kReadableRate), 0}),
              S_OK);
    dialog.reset();
    clone.Attach(Settings().Clone());
    dialog = std::make_unique<Rhyth::AdvancedSettingsDialog>(nullptr, Analysis(), clone.Get(),
                                                             hosted->DataObject());
    EXPECT_TRUE(dialog->Create());
    Rhyth::RhythPreviewPane& preview = *dialog->Preview();
    const SIZE size = preview.Size();
    canvas = std::make_unique<DrawingCanvas>(size.cx, size.cy);
    preview.PaintInto(canvas->Dc());
    return preview;
  }

  // The sample's extremes over [from, to) s.
  static std::pair<double, double> Extremes(double from, double to) {
    const std::span<const float> samples = ReadableSample().recording.Samples(0, 0);
    const auto first = samples.begin() + std::ptrdiff_t(from * kReadableRate);
    const auto last =
        samples.begin() + std::ptrdiff_t(std::min(to * kReadableRate, double(samples.size())));
    const auto [low, high] = std::minmax_element(first, last);
    return {*low, *high};
  }

  // The dark pixels of a rectangle of the canvas: text and tick ink.
  long DarkIn(const RECT& r) const {
    long dark = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) {
        const COLORREF c = canvas->At(x, y);
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
      }
    }
    return dark;
  }

  Quor::ComPtr<Rhyth::Settings> clone;
  std::unique_ptr<Rhyth::AdvancedSettingsDialog> dialog;
  std::unique_ptr<DrawingCanvas> canvas;
};

TEST_F(PreviewOfTheDialog, ShowsTheWholeTraceOverItsTimeAxisAndSaysWhenBeatsRunTogether) {
  const struct Case {
    double from, to;
  } cases[] = {{0, 10}, {640, 650}, {0, 60}, {600, 660}, {0, 300}, {380, 680}, {0, 600}, {90, 690}};
  for (const Case& c : cases) {
    SCOPED_TRACE("selection of " + std::to_string(c.from) + " to " + std::to_string(c.to) + " s");
    Rhyth::RhythPreviewPane& preview = ShowSelection(c.from, c.to);
    PendrelDraw::PreviewDataPane& pane = preview.DataPane();
    const SIZE size = preview.Size();
    const RECT picture = {0, 0, size.cx, size.cy};
    ASSERT_EQ(pane.GetLaneCount(), 1) << "every trace and mark stands in one lane";
    const RECT lane = pane.ChannelPaneAt(0)->rect;
    const RECT scale = pane.GetTimeScale().rect;
    RECT inside{};
    EXPECT_TRUE(IntersectRect(&inside, &lane, &picture) && EqualRect(&inside, &lane));
    EXPECT_TRUE(IntersectRect(&inside, &scale, &picture) && EqualRect(&inside, &scale));
    EXPECT_LE(scale.top - lane.bottom, 2 * pane.LaneGap()) << "a band between trace and axis";

    // The axis holds the trace's whole range in view, and no more than a little beyond it.
    double range[2] = {};
    ASSERT_EQ(pane.ChannelPaneAt(0)->Adjuster(1)->GetRange(range), S_OK);
    const auto [low, high] = Extremes(c.from, c.to);
    const double bottom = std::min(range[0], range[1]), top = std::max(range[0], range[1]);
    EXPECT_LE(bottom, low + 1e-3) << "the deepest wave in view is cut";
    EXPECT_GE(top, high - 1e-3) << "the tallest wave in view is cut";
    EXPECT_LE(top - bottom, 1.1 * (high - low)) << "the trace fills the lane";

    // No time label is cut by the pane's edges: none inks the scale's outermost columns.
    for (const LONG x : {scale.left, scale.right - 1}) {
      EXPECT_EQ(DarkIn({x, scale.top + 4, x + 1, scale.bottom}), 0)
          << "a label cut at column " << x;
    }

    // Minutes across a few hundred pixels: a note over the lane's top left says the beats run
    // together, and how short a stretch shows them apart.
    const bool packed =
        (c.to - c.from) / double(lane.right - lane.left) > Rhyth::kReadableSecondsPerPixel;
    EXPECT_EQ(
        Rhyth::CompressionNoteText(preview.SecondsPerPixel(), lane.right - lane.left).IsEmpty(),
        !packed);
    if (packed) {
      const RECT note = {lane.left + 4, lane.top + 4, lane.left + 120, lane.top + 14};
      EXPECT_GT(DarkIn(note), 30) << "the note's text";
      long trace = 0;
      for (LONG y = note.top; y < note.bottom; ++y) {
        for (LONG x = note.left; x < note.right; ++x) trace += canvas->At(x, y) == kTraceInk;
      }
      EXPECT_EQ(trace, 0) << "the note stands over the trace";
    }
  }
}

// The note's seconds are plain decimals whatever their size: two significant digits a pixel (a
// whole second at least), the readable stretch whole; no note at the readable compression.
TEST(CompressionNote, TellsItsSecondsWithoutAnExponent) {
  const struct {
    double secondsPerPixel;
    LONG laneWidth;
    const char* note;  // empty: none
  } cases[] = {
      {0.25, 300, "0.25 s a pixel: too compressed to tell the beats apart. Select 60 s or less "
                  "to see each beat."},
      {153.4, 300, "153 s a pixel: too compressed to tell the beats apart. Select 60 s or less "
                   "to see each beat."},
      {86400.0 / 200, 200, "432 s a pixel: too compressed to tell the beats apart. Select 40 s "
                           "or less to see each beat."},
      {Rhyth::kReadableSecondsPerPixel, 300, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rhyth::CompressionNoteText(c.secondsPerPixel, c.laneWidth).ToUtf8String(), c.note);
  }
}

}  // namespace
}  // namespace PreviewReadableTest
