// The host's comments in a data pane: drawn in every lane that holds a comment drawer, a dotted
// line and a marker at the lane's top at the comment's tick, at the start of the data and
// scrolled far into it; the popup of the comment whose marker is under the mouse, and the
// highlight of a double-clicked marker.
#include "tracedisplay/drawers/comment_drawer.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "host/document/data_document.h"
#include "host/document/host_comment.h"
#include "host/traces/trace_data_source.h"
#include "tracedisplay/drawers/graticule_drawer.h"
#include "tracedisplay/drawers/polyline_trace_drawer.h"
#include "tracedisplay/tests/picture_file.h"
#include "tracedisplay/tests/trace_display_test.h"
#include "tracedisplay/timescale/time_label_drawer.h"

using namespace PendrelDraw;

namespace {

constexpr double kCommentRate = 500.0;
constexpr int64_t kCommentTicks = 30000;  // a minute: 3000 pixels at 10 ticks a pixel
constexpr SIZE kCommentPaneSize = {602, 300};
constexpr COLORREF kCommentTrace = RGB(0, 0, 160);

struct PlacedComment {
  int64_t tick;
  const char16_t* text;
  bool ofEvent;
};
const PlacedComment kComments[] = {
    {250, u"start of rest", false}, {20000, u"cough", false}, {20500, u"ectopic beat", true}};

// A minute of a slow sine with three comments, the last on an event of the event channel.
PendrelHost::Recording CommentedRecording() {
  PendrelHost::Recording recording(kCommentRate);
  recording.AddChannel({"ECG", "mV"});
  recording.AddEventChannel({"Beats", ""});
  const std::size_t record = recording.AddRecord(0.0);
  std::vector<float> samples(kCommentTicks);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(std::sin(double(i) / 200.0));
  recording.AppendSamples(record, {samples});
  recording.AddEvent(record, 0, {20500, 0.0f, 1.0});
  for (const PlacedComment& c : kComments) {
    recording.Comments(record).Add(
        {c.tick, c.text, c.ofEvent ? std::optional<std::size_t>(0) : std::nullopt});
  }
  recording.CloseRecord(record);
  return recording;
}

class CommentDrawerTest : public TraceDisplayTest {
 protected:
  void SetUp() override {
    TraceDisplayTest::SetUp();
    pane->SetLaneCount(2);
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize(kCommentPaneSize);
    for (LONG lane = 0; lane < 2; ++lane) {
      pane->AddDrawerToPane(
          0, new GraticuleDrawer(0, kGraticuleNoGrid, RGB(200, 200, 200), 0, lane, 0), lane);
      pane->AddDrawerToPane(0, new CommentDrawer(), lane);
    }
    TraceDrawerInit init;
    init.laneKind = 1;
    init.colour = &kCommentTrace;
    trace = new PolyLineTraceDrawer(init);
    pane->AddDrawerToPane(0, trace, 0);
    const RECT& band = pane->ChannelPaneAt(0)->rect;
    const double scale[2] = {-double(band.bottom - band.top) / 2.4, -1.2};
    trace->SetTimeRange(1, 0, scale, nullptr);
    pane->FlushPendingUpdates();
  }

  // Paints the pane scrolled so that `rightPixel` is the right edge.
  void PaintAt(LONGLONG rightPixel) {
    pane->SetScrollPosition(rightPixel);
    pane->MarkAllForRedraw();
    canvas.Clear(RGB(255, 255, 255));
    pane->Paint(canvas.Dc(), {0, 0, kCommentPaneSize.cx, kCommentPaneSize.cy}, 0);
  }
  // The client x of a tick of the record at the current scroll position.
  LONG ClientX(int64_t tick) const {
    return LONG(tick / 10 - (pane->GetScrollPosition() - pane->DataWidth()) + 1);
  }
  // The centres of the runs of a colour along row y.
  std::set<LONG> RunCentres(int y, COLORREF colour) const {
    std::set<LONG> centres;
    for (int x = 0; x < canvas.Width();) {
      if (canvas.At(x, y) != colour) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < canvas.Width() && canvas.At(x, y) == colour) ++x;
      centres.insert(LONG((first + x - 1) / 2));
    }
    return centres;
  }

  Tarn::HeldReference<IUnknown> document = PendrelHost::OpenDocument(CommentedRecording());
  Tarn::HeldReference<IPendrelTraceDataSource> source{
      PendrelHost::CreateTraceDataSource(document.get())};
  std::unique_ptr<TestPane> pane = std::make_unique<TestPane>(source.get());
  PolyLineTraceDrawer* trace = nullptr;
  DrawingCanvas canvas{kCommentPaneSize.cx, kCommentPaneSize.cy};
};

TEST_F(CommentDrawerTest, EveryLaneShowsTheCommentsInViewAtTheStartAndFarIntoTheData) {
  const struct {
    LONGLONG right;
    std::vector<int64_t> shown;  // ticks
    const char* picture;
  } cases[] = {{600, {250}, "comments_at_start.png"},
               {2300, {20000, 20500}, "comments_scrolled.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    PaintAt(c.right);
    std::set<LONG> plain, ofEvent;
    for (const int64_t tick : c.shown) {
      (tick == 20500 ? ofEvent : plain).insert(ClientX(tick));
    }
    for (LONG lane = 0; lane < 2; ++lane) {
      const RECT& band = pane->ChannelPaneAt(lane)->rect;
      // The markers' middle row shows each marker's fill, centred on its tick's column.
      EXPECT_EQ(RunCentres(band.top + 3, PendrelHost::HostComment::kRecordCommentColour), plain)
          << lane;
      EXPECT_EQ(RunCentres(band.top + 3, PendrelHost::HostComment::kEventCommentColour), ofEvent)
          << lane;
      // Below the marker the dotted line runs down the lane.
      for (const int64_t tick : c.shown) {
        int dots = 0;
        for (int y = band.top + 8; y < band.bottom; ++y)
          dots += canvas.At(ClientX(tick), y) == RGB(192, 192, 192);
        EXPECT_GE(dots, (band.bottom - band.top - 8) / 3) << tick;
      }
    }
    EXPECT_TRUE(WritePicture(canvas, c.picture));
  }
}

TEST_F(CommentDrawerTest, TheMarkerUnderTheMouseOpensItsPopupAndADoubleClickHighlightsIt) {
  PaintAt(2300);
  const RECT& band = pane->ChannelPaneAt(1)->rect;
  const POINT marker = {ClientX(20000), band.top + 3};
  Tarn::ClearRecordedCalls();
  pane->OnMouseMove(0, marker);
  ICommentPopupWindow* popup = pane->CommentPopup();
  ASSERT_NE(popup, nullptr);
  const std::string time = TimeLabelText(2, 20000 / kCommentRate).ToUtf8String();
  EXPECT_EQ(
      CallsStartingWith("HostComment.ShowPopup"),
      std::vector<std::string>{"HostComment.ShowPopup(time=\"" + time + "\", text=\"cough\")"});
  // Still on the same marker: the popup stays as it is.
  pane->OnMouseMove(0, {marker.x + 2, marker.y + 3});
  EXPECT_EQ(pane->CommentPopup(), popup);
  EXPECT_EQ(CallsStartingWith("HostComment.ShowPopup").size(), 1u);
  // The neighbouring marker has a popup of its own.
  pane->OnMouseMove(0, {ClientX(20500), marker.y});
  ASSERT_NE(pane->CommentPopup(), nullptr);
  EXPECT_EQ(CallsStartingWith("HostComment.ShowPopup").size(), 2u);
  // On the line below a marker, or off the pane, there is none.
  pane->OnMouseMove(0, {marker.x, marker.y + 30});
  EXPECT_EQ(pane->CommentPopup(), nullptr);
  pane->OnMouseMove(0, marker);
  pane->OnMouseLeave();
  EXPECT_EQ(pane->CommentPopup(), nullptr);

  EXPECT_TRUE(pane->OnLButtonDblClk(0, marker));
  EXPECT_EQ(CallsStartingWith("HostComment.HighlightMarker"),
            std::vector<std::string>{"HostComment.HighlightMarker(x=" + std::to_string(marker.x) +
                                     ", duration=500)"});
  EXPECT_FALSE(pane->OnLButtonDblClk(0, {marker.x + 40, marker.y}));
}

}  // namespace
