// The detection preview of a host selection in a 30-minute sample shows that selection, painted
// as its window shows it: for a short selection anywhere in the record, its beat marks stand on
// the sample's beats and the source trace's QRS on the marks; for a long one, the trace is one
// run from the column's lowest to its highest value in every column, with the marks as strokes
// along the lane's top that leave it in sight. Pixels are probed against the columns that the
// view's own mapping gives the sample's beat times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/tests/document/analysis_host.h"
#include "host/recording/synthetic_ecg.h"
#include "tracedisplay/drawers/event_drawer.h"
#include "tracedisplay/tests/drawing_canvas.h"
#include "views/dialogs/rhyth_preview_pane.h"
#include "views/tests/dialogs/placeholder_dialog.h"

namespace PreviewSelectionTest {
namespace {

constexpr double kSelectionRate = 250.0;
constexpr double kSelectionRecordSeconds = 1800.0;
constexpr COLORREF kSourceInk = RGB(0, 90, 160);
constexpr COLORREF kMarkInk = RGB(0, 0, 0);

PendrelHost::SyntheticEcg HalfHourSample() {
  PendrelHost::SyntheticEcgSettings settings;
  settings.sampleRate = kSelectionRate;
  settings.duration = kSelectionRecordSeconds;
  return PendrelHost::MakeSyntheticEcg(settings);
}

// One sample for every test of the file: it takes a while to make.
const PendrelHost::SyntheticEcg& Sample() {
  static const PendrelHost::SyntheticEcg sample = HalfHourSample();
  return sample;
}

class PreviewOfASelection : public AnalysisDocumentTest::AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    Open(Sample().recording);
    AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
    Data().SetDisplayChannelCount(1);
    Data().Display().SetChannelColour(0, kSourceInk);
    ASSERT_TRUE(window.Create());
  }
  void TearDown() override {
    preview.reset();
    detector.reset();
    AnalysisHost::TearDown();
  }

  // The preview as the advanced dialog shows it for the host's selection of [from, to) s.
  void ShowSelection(double from, double to) {
    ASSERT_EQ(Data().Selected().SelectRange({LONG(from * kSelectionRate), 0}, {LONG(to * kSelectionRate), 0}),
              S_OK);
    detector = std::make_unique<Rhyth::PreviewDetector>(hosted->DataObject());
    preview = std::make_unique<Rhyth::RhythPreviewPane>(&window.dialog, *detector, Settings().source,
                                                        hosted->DataObject());
    // The values the dialog edits: the document's, over all the data.
    Quor::ComPtr<Rhyth::Settings> edited;
    edited.Attach(Settings().Clone());
    edited->analysis.region = {0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    preview->RefreshWithSettings(*edited.Get());
    preview->Attach();
    preview->UpdatePreview();
    const SIZE size = preview->Size();
    canvas = std::make_unique<DrawingCanvas>(size.cx, size.cy);
    preview->PaintInto(canvas->Dc());
  }

  RECT Lane() const { return preview->DataPane().ChannelPaneAt(0)->rect; }
  // The client column of a time of the record, as the view maps it.
  LONG ColumnOf(double seconds) const {
    PendrelDraw::PreviewDataPane& pane = preview->DataPane();
    LONGLONG ticks = 0, pixels = 0;
    EXPECT_EQ(pane.DataView()->GetCompression(&ticks, &pixels), S_OK);
    const double pixel = seconds * kSelectionRate * double(pixels) / double(ticks);
    return LONG(pane.PaneWidth() - pane.BorderWidth() - pane.GetScrollPosition() +
                LONGLONG(std::floor(pixel + 0.5)));
  }
  // The sample's beats in [from, to) s.
  static std::vector<double> BeatsIn(double from, double to) {
    std::vector<double> beats;
    for (const double time : Sample().beatTimes) {
      if (time >= from && time < to) beats.push_back(time);
    }
    return beats;
  }
  // The rows of the lane where a column shows `colour`.
  std::vector<int> LaneRows(LONG x, COLORREF colour) const {
    const RECT lane = Lane();
    std::vector<int> rows;
    for (const int y : canvas->RowsOf(x, colour)) {
      if (y >= lane.top && y < lane.bottom) rows.push_back(y);
    }
    return rows;
  }
  // The column within `reach` of `around` where the source trace reaches highest: the R peak.
  LONG HighestTraceColumn(LONG around, LONG reach) const {
    LONG best = around, bestRow = Lane().bottom;
    for (LONG x = around - reach; x <= around + reach; ++x) {
      const std::vector<int> rows = LaneRows(x, kSourceInk);
      if (!rows.empty() && rows.front() < bestRow) {
        bestRow = rows.front();
        best = x;
      }
    }
    return best;
  }

  PlaceholderDialog window{620, 200};
  std::unique_ptr<Rhyth::PreviewDetector> detector;
  std::unique_ptr<Rhyth::RhythPreviewPane> preview;
  std::unique_ptr<DrawingCanvas> canvas;
};

TEST_F(PreviewOfASelection, AShortSelectionShowsItsBeatsWhereverItLies) {
  for (const double from : {0.0, 20.0, 100.0, 1700.0}) {
    SCOPED_TRACE("selection from " + std::to_string(from) + " s");
    ShowSelection(from, from + 10.0);
    const RECT lane = Lane();
    EXPECT_EQ(ColumnOf(from), lane.left) << "the selection begins at the left edge";
    const std::vector<double> beats = BeatsIn(from, from + 10.0);
    ASSERT_GE(beats.size(), 8u);
    for (const double beat : beats) {
      const LONG column = ColumnOf(beat);
      ASSERT_LT(column, lane.right) << beat;
      // A mark's dotted line down the lane, within a column of the beat.
      LONG mark = -1;
      for (LONG x = column - 1; x <= column + 1; ++x) {
        if (LaneRows(x, PendrelDraw::kEventLineColour).size() > std::size_t(lane.bottom - lane.top) / 4) mark = x;
      }
      ASSERT_NE(mark, -1) << "no mark at the beat at " << beat << " s, column " << column;
      EXPECT_LE(std::abs(HighestTraceColumn(mark, 4) - mark), 1) << "the QRS at " << beat << " s";
    }
  }
}

TEST_F(PreviewOfASelection, ALongSelectionShowsEachColumnsExtremesAndItsMarks) {
  for (const double length : {60.0, 300.0, kSelectionRecordSeconds}) {
    SCOPED_TRACE("selection of " + std::to_string(length) + " s");
    ShowSelection(0.0, length);
    // The data of a record narrower than the preview stands at its right edge.
    const RECT lane = Lane();
    const LONG begin = std::max<LONG>(lane.left, ColumnOf(0.0));
    const LONG end = std::min<LONG>(lane.right, ColumnOf(kSelectionRecordSeconds));
    ASSERT_GE(end - begin, 200) << "the selection takes much of the preview";
    // Every column of data shows the source trace as one run, none hidden, and no mark's line.
    for (LONG x = begin; x < end; ++x) {
      const std::vector<int> rows = LaneRows(x, kSourceInk);
      ASSERT_FALSE(rows.empty()) << "column " << x;
      EXPECT_EQ(rows.back() - rows.front() + 1, int(rows.size())) << "column " << x;
      EXPECT_TRUE(LaneRows(x, PendrelDraw::kEventLineColour).empty()) << "column " << x;
    }
    // Each beat's mark: a stroke down from the lane's top, within a column of the beat (the
    // detector's beat may round to the column beside the sample's).
    for (const double beat : BeatsIn(0.0, length)) {
      const LONG column = ColumnOf(beat);
      if (column >= end) break;
      bool stroke = false;
      for (LONG x = column - 1; x <= column + 1; ++x) {
        const std::vector<int> ink = LaneRows(x, kMarkInk);
        stroke = stroke || (!ink.empty() && ink.front() == lane.top);
      }
      EXPECT_TRUE(stroke) << "the beat at " << beat << " s, column " << column;
    }
  }
}

}  // namespace
}  // namespace PreviewSelectionTest
