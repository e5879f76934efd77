// The detection preview of a host selection in a 10-minute sample shows that selection across
// its whole width, painted as its window shows it: from the selection's start at the lane's
// left edge to its end at the right edge, for short and long selections at the record's start,
// inside it and up to its end. Every column shows the source trace, every beat of the sample has
// its mark beside it (a line down the lane, or a stroke from the lane's top where marks crowd),
// and over a short selection the QRS stands on its mark. Pixels are probed against the columns
// that the view's own mapping gives the sample's beat times.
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
constexpr double kSelectionRecordSeconds = 600.0;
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

  // A mark within a column of `column`: a line over much of the lane, or a stroke from its top.
  bool MarkNear(LONG column) const {
    const RECT lane = Lane();
    for (LONG x = column - 1; x <= column + 1; ++x) {
      const std::vector<int> ink = LaneRows(x, kMarkInk);
      const std::size_t line = LaneRows(x, PendrelDraw::kEventLineColour).size();
      if (line > std::size_t(lane.bottom - lane.top) / 4) return true;
      if (!ink.empty() && ink.front() == lane.top) return true;
    }
    return false;
  }

  PlaceholderDialog window{620, 200};
  std::unique_ptr<Rhyth::PreviewDetector> detector;
  std::unique_ptr<Rhyth::RhythPreviewPane> preview;
  std::unique_ptr<DrawingCanvas> canvas;
};

TEST_F(PreviewOfASelection, ASelectionFillsThePreviewFromItsStartWithTraceAndMarks) {
  struct Case {
    double from, to;
  };
  // 10 s, 1 min, 5 min and the whole record; at the record's start, inside it and up to its end.
  for (const Case& c : {Case{0, 10}, Case{417.3, 427.3}, Case{0, 60}, Case{540, 600}, Case{0, 300},
                        Case{123.4, 423.4}, Case{300, 600}, Case{0, kSelectionRecordSeconds}}) {
    SCOPED_TRACE("selection of " + std::to_string(c.from) + " to " + std::to_string(c.to) + " s");
    ShowSelection(c.from, c.to);
    const RECT lane = Lane();
    ASSERT_GE(lane.right - lane.left, 500);
    EXPECT_NEAR(ColumnOf(c.from), lane.left, 1) << "the selection begins at the left edge";
    EXPECT_NEAR(ColumnOf(c.to), lane.right, 1) << "and ends at the right edge";
    LONG bare = 0;
    for (LONG x = lane.left; x < lane.right; ++x) bare += LaneRows(x, kSourceInk).empty();
    EXPECT_EQ(bare, 0) << "columns without the source trace";
    const std::vector<double> beats = BeatsIn(c.from, c.to);
    ASSERT_GE(beats.size(), std::size_t((c.to - c.from) * 0.8));
    const bool roomy = c.to - c.from <= 10.0;
    for (const double beat : beats) {
      const LONG column = ColumnOf(beat);
      if (column >= lane.right) continue;  // the last sample's column closes the lane
      ASSERT_TRUE(MarkNear(column)) << "the beat at " << beat << " s, column " << column;
      if (roomy) {
        EXPECT_LE(std::abs(HighestTraceColumn(column, 4) - column), 1)
            << "the QRS at " << beat << " s";
      }
    }
  }
}

}  // namespace
}  // namespace PreviewSelectionTest
