// A lane whose channel the host shows with a pane value: the graticule lays out the host's value
// labels, takes its grid rows from the values they show (the pane's value mapping of the lane's
// scale), and draws them with the mark beside a flagged record's start, at the start of the data
// and far into it.
#include <set>
#include <string>
#include <vector>

#include "host/document/data_document.h"
#include "host/traces/channel_display_settings.h"
#include "host/traces/label_service.h"
#include "host/traces/trace_data_source.h"
#include "host/traces/trace_data_view.h"
#include "tracedisplay/drawers/graticule_drawer.h"
#include "tracedisplay/tests/picture_file.h"
#include "tracedisplay/tests/recording_drawer.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;

namespace {

constexpr SIZE kLabelPaneSize = {302, 122};
// Values 5 at the lane's top row, 0 a hundred rows below (the lane is 99 rows high).
constexpr double kLaneScale[2] = {-20.0, -5.0};
constexpr COLORREF kLabelGrid = RGB(150, 170, 210);

// Records of 1500, 60000 and 1000 ticks at 1 kHz: at 10 ticks a pixel the second starts at pixel
// 150 and the third at 6150.
PendrelHost::Recording ThreeRecords() {
  PendrelHost::Recording recording(1000.0);
  recording.AddChannel({"Pressure", "mmHg"});
  for (const std::size_t ticks : {1500u, 60000u, 1000u}) {
    const std::size_t record = recording.AddRecord(0.0);
    recording.AppendSamples(record, {std::vector<float>(ticks, 0.0f)});
    recording.CloseRecord(record);
  }
  return recording;
}

// A drawer whose hit test gives a value mapping (a, b) and divisor k: the values shown are
// (v + b) x a / k.
class ValueDrawer final : public RecordingDrawer {
 public:
  ValueDrawer() : RecordingDrawer(0x201, 0, 0, CLR_INVALID) {}
  HRESULT HitTest(LONG laneKind, LONG, IQuorString** text, VARIANT_BOOL*, double* range, double*,
                  double* value) override {
    if (laneKind != 1) return S_FALSE;
    if (text) *text = Quor::String(u"mmHg").GetInterface();
    if (range) range[0] = a, range[1] = b;
    if (value) *value = k;
    return S_OK;
  }
  double a = 1.0, b = 0.0, k = 1.0;
};

class LaneLabelsTest : public TraceDisplayTest {
 protected:
  void SetUp() override {
    TraceDisplayTest::SetUp();
    pane->SetLaneCount(1);
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize(kLabelPaneSize);
    graticule = new GraticuleDrawer(0, 0, kLabelGrid, 0, 0, 0);
    pane->AddDrawerToPane(0, graticule, 0);
    values = new ValueDrawer();
    pane->AddDrawerToPane(0, values, 0);
    graticule->SetTimeRange(1, 0, kLaneScale, nullptr);
  }

  // The host keeps `value` for the lane's channel; the pane applies its settings.
  void ApplyPaneValue(DWORD value) {
    settings->Channel(0).paneValue = value;
    pane->ApplySettings(static_cast<IPendrelTraceSettings*>(settings.Get()), nullptr, -1);
  }
  PendrelHost::TraceDataView& View() {
    return *static_cast<PendrelHost::TraceDataView*>(pane->DataView());
  }
  PendrelHost::LabelService* Labels() {
    return static_cast<PendrelHost::LabelService*>(graticule->LabelService());
  }
  // Draws the span [first, first + 300) of `record`, which starts at data pixel `recordFirst`.
  void DrawSpan(LONGLONG first, LONGLONG recordFirst, LONG record) {
    canvas.Clear(RGB(255, 255, 255));
    PendrelDraw::DrawSpan span = {first,  first + 300, first - recordFirst,
                                  record, 1,           canvas.Rect()};
    ASSERT_EQ(graticule->Draw(canvas.Dc(), &span, 0), S_OK);
  }

  // The rows of a column drawn dark: text and marks, not the grid.
  std::vector<int> DarkRows(LONG column) const {
    std::vector<int> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
      const COLORREF c = canvas.At(column, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) rows.push_back(y);
    }
    return rows;
  }

  Tarn::HeldReference<IUnknown> document = PendrelHost::OpenDocument(ThreeRecords());
  Tarn::HeldReference<IPendrelTraceDataSource> source{
      PendrelHost::CreateTraceDataSource(document.get())};
  std::unique_ptr<TestPane> pane = std::make_unique<TestPane>(source.get());
  Quor::ComPtr<PendrelHost::ChannelDisplaySettings> settings{
      new PendrelHost::ChannelDisplaySettings};
  GraticuleDrawer* graticule = nullptr;
  ValueDrawer* values = nullptr;
  DrawingCanvas canvas{kLabelPaneSize.cx, kLabelPaneSize.cy};
};

TEST_F(LaneLabelsTest, APaneValueMakesTheLabelServiceAndLaysTheLabelsOut) {
  Tarn::ClearRecordedCalls();
  ApplyPaneValue(0);
  EXPECT_EQ(graticule->LabelService(), nullptr);
  EXPECT_EQ(graticule->LabelWidth(), 2);
  EXPECT_EQ(View().LayoutParameters(),
            (std::map<DWORD, LONG>{{0, 0}, {0x80000001, 7}, {0x80000002, 7}, {4, 0}}));
  EXPECT_TRUE(CallsStartingWith("LabelService.Create").empty());

  ApplyPaneValue(5);
  ASSERT_NE(graticule->LabelService(), nullptr);
  EXPECT_EQ(CallsStartingWith("LabelService.Create").size(), 1u);
  // The widest label with ten pixels to spare.
  EXPECT_GT(graticule->LabelWidth(), 12);
  EXPECT_EQ(View().LayoutParameters().at(0x80000002), graticule->LabelWidth() + 5);
  // Without the secondary label the word is 3; the service stays the one made.
  settings->Channel(0).secondaryLabel = false;
  pane->ApplySettings(static_cast<IPendrelTraceSettings*>(settings.Get()), nullptr, -1);
  EXPECT_EQ(View().LayoutParameters().count(3), 1u);
  EXPECT_EQ(CallsStartingWith("LabelService.Create").size(), 1u);
}

TEST_F(LaneLabelsTest, TheGridRowsFollowTheValuesThePaneValueShows) {
  ApplyPaneValue(5);
  const struct {
    double a, b, k;
    double gain2, offset2;
    std::vector<int> rows;  // lane rows of the grid
  } cases[] = {
      // Shown: (v + 0.5) / 2, 0.25 to 2.75 over the lane, labelled at 1 and 2.
      {2.0, 0.5, 4.0, -40.0, -2.75, {30, 70}},
      // Shown: v + 1, 1 to 6, labelled at 2, 4 and 6.
      {3.0, 1.0, 3.0, -20.0, -6.0, {0, 40, 80}},
      // A mapping without a factor leaves the lane's own scale: 0 to 5, labelled at 2 and 4.
      {0.0, 1.0, 1.0, -20.0, -5.0, {20, 60}},
  };
  const LONG top = pane->ChannelPaneAt(0)->rect.top;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.k);
    values->a = c.a, values->b = c.b, values->k = c.k;
    graticule->SetTimeRange(1, 0, kLaneScale, nullptr);
    DrawSpan(10, 0, 0);
    ASSERT_NE(Labels(), nullptr);
    EXPECT_DOUBLE_EQ(Labels()->Scale()[0], c.gain2);
    EXPECT_DOUBLE_EQ(Labels()->Scale()[1], c.offset2);
    EXPECT_EQ(Labels()->Unit(), u"mmHg");
    std::vector<int> rows;
    for (const int y : canvas.MarkedRows(3)) rows.push_back(y - top);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(LaneLabelsTest, AFlaggedRecordStartShowsItsLabelsAndMarkAtTheStartAndFarIntoTheData) {
  ApplyPaneValue(5);
  static_cast<PendrelHost::TraceDataSource*>(source.get())
      ->RecordData()
      .SetChannelFlagged(1, 0, true);
  static_cast<PendrelHost::TraceDataSource*>(source.get())
      ->RecordData()
      .SetChannelFlagged(2, 0, true);
  const RECT lane = pane->ChannelPaneAt(0)->rect;
  const struct {
    LONGLONG first, recordFirst;
    LONG record;
    const char* picture;
  } cases[] = {{0, 150, 1, "lane_labels_at_start.png"}, {6000, 6150, 2, "lane_labels_far_in.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    DrawSpan(c.first, c.recordFirst, c.record);
    // The record starts at column 151: its mark two to the left, one pixel wide, down the lane.
    const LONG x = LONG(c.recordFirst - c.first) + 1;
    EXPECT_EQ(canvas.RowsOf(x - 2, RGB(0, 0, 0)).size(), std::size_t(lane.bottom - lane.top));
    EXPECT_TRUE(DarkRows(x - 1).empty());
    // The labels lie left of the mark, within the label width: each value beside its row.
    std::set<int> inked;
    for (LONG column = x - graticule->LabelWidth(); column < x - 2; ++column) {
      for (const int y : DarkRows(column)) inked.insert(y - lane.top);
    }
    for (const int row : {20, 60}) {
      EXPECT_TRUE(inked.count(row) && inked.count(row - 3) && inked.count(row + 2)) << row;
    }
    // Nothing of them right of the mark, nor left of the label width.
    for (LONG column = x - 1; column < x + 40; ++column)
      EXPECT_TRUE(DarkRows(column).empty()) << column;
    EXPECT_TRUE(DarkRows(x - graticule->LabelWidth() - 1).empty());
    EXPECT_TRUE(WritePicture(canvas, c.picture));
  }
}

}  // namespace
