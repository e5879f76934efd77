// A pane that scrolls, or repaints a strip, shows every column as a pane that paints the same
// view from scratch: the real drawers (grid, trace, event marks) each get the record's position
// of the columns they draw, whatever part of the record the paint begins in. The recording has
// two records, so that a view can begin in the middle of either and a record start can lie
// inside it; the lane shows the record start's mark, and with a pane value the host's value
// labels too, which reach far over the record before.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/document/data_document.h"
#include "host/traces/axis_adjuster.h"
#include "host/traces/channel_display_settings.h"
#include "host/traces/trace_data_source.h"
#include "tracedisplay/drawers/event_drawer.h"
#include "tracedisplay/drawers/graticule_drawer.h"
#include "tracedisplay/drawers/polyline_trace_drawer.h"
#include "tracedisplay/tests/drawing_canvas.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;

namespace {

// 500 data columns (client x 1 to 500) at the pane's 10 ticks per pixel.
constexpr SIZE kScrolledPaneSize = {502, 160};
constexpr double kScrolledRate = 1000.0;
// Two records of 7.3 s and 8.1 s: 730 and 810 pixels, 1540 in all.
constexpr LONG kScrolledRecordTicks[2] = {7300, 8100};
constexpr LONG kScrolledEventChannel = 1;
constexpr double kScrolledRange[2] = {-1.5, 1.5};
constexpr COLORREF kScrolledGrid = RGB(150, 170, 210);
constexpr COLORREF kScrolledTrace = RGB(0, 0, 160);

// A signal that differs from column to column and from record to record, with a mark every
// 0.37 s.
PendrelHost::Recording ScrolledRecording() {
  PendrelHost::Recording recording(kScrolledRate);
  recording.AddChannel({"Signal", "mV"});
  recording.AddEventChannel({"Marks", ""});
  for (std::size_t r = 0; r < 2; ++r) {
    const std::size_t record = recording.AddRecord(r == 0 ? 0.0 : 7.3);
    std::vector<float> samples(std::size_t(kScrolledRecordTicks[r]));
    for (std::size_t t = 0; t < samples.size(); ++t) {
      const double seconds = double(t) / kScrolledRate;
      samples[t] = float(std::sin(2.0 * M_PI * (1.3 + 0.4 * double(r)) * seconds) +
                         0.3 * std::sin(2.0 * M_PI * 11.0 * seconds));
    }
    recording.AppendSamples(record, {samples});
    for (LONG tick = 150; tick < kScrolledRecordTicks[r]; tick += 370) {
      recording.AddEvent(record, 0, {tick, 0.0f, 1.0});
    }
    recording.CloseRecord(record);
  }
  return recording;
}

// One pane over the recording with a grid, the trace and the marks in its one lane, painting
// into a window surface of its own; `labelled`: the host shows the lane's channel with a pane
// value and flags it in the second record.
class ScrolledPane {
 public:
  explicit ScrolledPane(IPendrelTraceDataSource* source, bool labelled = false)
      : pane(std::make_unique<TestPane>(source)) {
    pane->SetLaneCount(1);
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize(kScrolledPaneSize);
    pane->SetBackgroundColour(RGB(255, 255, 255));
    grid = Quor::ComPtr<GraticuleDrawer>(new GraticuleDrawer(0, 0, kScrolledGrid, 0, 0, 0));
    TraceDrawerInit init;
    init.laneKind = 1;
    init.colour = &kScrolledTrace;
    init.channelIndex = 0;
    trace = Quor::ComPtr<PolyLineTraceDrawer>(new PolyLineTraceDrawer(init));
    marks = Quor::ComPtr<EventDrawer>(new EventDrawer(0, kScrolledEventChannel, 0));
    pane->AddDrawerToPane(0, grid.Get(), 0);
    pane->AddDrawerToPane(0, trace.Get(), 0);
    pane->AddDrawerToPane(0, marks.Get(), 0);
    pane->FlushPendingUpdates();
    // Row = (value + offset) x gain puts the range's top on the lane's first row.
    const RECT& band = pane->ChannelPaneAt(0)->rect;
    const double scale[2] = {-double(band.bottom - band.top) / (kScrolledRange[1] - kScrolledRange[0]),
                             -kScrolledRange[1]};
    axis = Quor::ComPtr<PendrelHost::AxisAdjuster>(new PendrelHost::AxisAdjuster({}));
    axis->SetRange(kScrolledRange);
    grid->SetTimeRange(1, 0, scale, static_cast<IPendrelAxisAdjuster*>(axis.Get()));
    trace->SetTimeRange(1, 0, scale, nullptr);
    if (labelled) {
      Quor::ComPtr<PendrelHost::ChannelDisplaySettings> settings(new PendrelHost::ChannelDisplaySettings);
      settings->Channel(0).paneValue = 5;
      pane->ApplySettings(static_cast<IPendrelTraceSettings*>(settings.Get()), nullptr, -1);
      static_cast<PendrelHost::TraceDataSource*>(source)->RecordData().SetChannelFlagged(1, 0, true);
    }
    pane->MarkAllForRedraw();
  }

  // The right edge of the view at data pixel `position`, as the scroll bar's thumb puts it.
  void ScrollTo(LONGLONG position) {
    FakeScrollBar& bar = *pane->Bar();
    bar.trackPosition = int(position - (kScrolledPaneSize.cx - 2));
    pane->OnScroll(SB_THUMBTRACK, 1.0);
    ASSERT_EQ(pane->GetScrollPosition(), position);
  }
  void PaintAll() { Paint({0, 0, kScrolledPaneSize.cx, kScrolledPaneSize.cy}); }
  void Paint(const RECT& rect) { pane->Paint(window.Dc(), rect, 0); }

  DrawingCanvas window{kScrolledPaneSize.cx, kScrolledPaneSize.cy};
  std::unique_ptr<TestPane> pane;
  Quor::ComPtr<GraticuleDrawer> grid;
  Quor::ComPtr<PolyLineTraceDrawer> trace;
  Quor::ComPtr<EventDrawer> marks;
  Quor::ComPtr<PendrelHost::AxisAdjuster> axis;
};

class ScrolledPaintTest : public TraceDisplayTest {
 protected:
  // The window of a pane that shows the view ending at `position` and paints it at once.
  std::vector<COLORREF> FromScratch(LONGLONG position, bool labelled) {
    ScrolledPane fresh(source.get(), labelled);
    fresh.ScrollTo(position);
    fresh.PaintAll();
    return fresh.window.Pixels();
  }

  // The first client column where two windows differ, or -1.
  static int FirstDifferentColumn(const std::vector<COLORREF>& seen, const std::vector<COLORREF>& expected) {
    for (int x = 0; x < kScrolledPaneSize.cx; ++x) {
      for (int y = 0; y < kScrolledPaneSize.cy; ++y) {
        const std::size_t i = std::size_t(y) * std::size_t(kScrolledPaneSize.cx) + std::size_t(x);
        if (seen[i] != expected[i]) return x;
      }
    }
    return -1;
  }

  // The black pixels (text, outlines, marks) of a window in the client columns [from, to).
  static int BlackPixels(const std::vector<COLORREF>& window, int from, int to) {
    int count = 0;
    for (int y = 0; y < kScrolledPaneSize.cy; ++y) {
      for (int x = from; x < to; ++x) {
        count += window[std::size_t(y) * std::size_t(kScrolledPaneSize.cx) + std::size_t(x)] == RGB(0, 0, 0);
      }
    }
    return count;
  }

  // The data columns (client x) where a window shows no trace in the lane.
  static std::vector<int> ColumnsWithoutTrace(const std::vector<COLORREF>& window,
                                              const RECT& lane) {
    std::vector<int> bare;
    for (int x = 1; x < kScrolledPaneSize.cx - 1; ++x) {
      bool ink = false;
      for (int y = lane.top; y < lane.bottom && !ink; ++y) {
        ink = window[std::size_t(y) * std::size_t(kScrolledPaneSize.cx) + std::size_t(x)] ==
              kScrolledTrace;
      }
      if (!ink) bare.push_back(x);
    }
    return bare;
  }

  Tarn::HeldReference<IUnknown> document = PendrelHost::OpenDocument(ScrolledRecording());
  Tarn::HeldReference<IPendrelTraceDataSource> source{PendrelHost::CreateTraceDataSource(document.get())};
};

TEST_F(ScrolledPaintTest, AScrolledViewShowsWhatAFreshPaintOfItShows) {
  // Views across the record start (pixel 730) and in the second record, and a scroll that brings
  // the start in from the right, after its labels.
  std::vector<std::pair<LONGLONG, LONGLONG>> scrolls = {{690, 45}};
  for (const LONGLONG start : {LONGLONG(610), LONGLONG(900)}) {
    for (const LONGLONG by : {LONGLONG(0), LONGLONG(1), LONGLONG(37), LONGLONG(-37), LONGLONG(1000)}) {
      scrolls.push_back({start, by});
    }
  }
  for (const bool labelled : {false, true}) {
    for (const auto& [start, by] : scrolls) {
      const LONGLONG end = std::clamp<LONGLONG>(start + by, 500, 1540);
      SCOPED_TRACE("from " + std::to_string(start) + " by " + std::to_string(by) +
                   (labelled ? ", labelled" : ""));
      ScrolledPane scrolled(source.get(), labelled);
      scrolled.ScrollTo(start);
      scrolled.PaintAll();
      scrolled.ScrollTo(end);
      scrolled.PaintAll();
      const std::vector<COLORREF> expected = FromScratch(end, labelled);
      EXPECT_EQ(FirstDifferentColumn(scrolled.window.Pixels(), expected), -1);
    }
  }
}

TEST_F(ScrolledPaintTest, ARepaintedStripShowsWhatAFreshPaintOfTheViewShows) {
  // Strips that begin inside a record, at its start and across it, and one that ends where the
  // labels of the start reach; the view ends at pixel 900, so record 1 starts at client x 331.
  const struct {
    LONG from, to;
  } strips[] = {{40, 97}, {331, 380}, {300, 360}, {300, 320}, {1, 501}};
  const std::vector<COLORREF> unlabelled = FromScratch(900, false);
  for (const bool labelled : {false, true}) {
    const std::vector<COLORREF> expected = FromScratch(900, labelled);
    // The paint from scratch is itself whole: the trace of both records in every data column.
    EXPECT_EQ(ColumnsWithoutTrace(expected, ScrolledPane(source.get()).pane->ChannelPaneAt(0)->rect),
              std::vector<int>{});
    // The labels lie over the columns left of the start, the strip {300, 320} among them.
    if (labelled) {
      EXPECT_GT(BlackPixels(expected, 300, 320), BlackPixels(unlabelled, 300, 320));
    }
    for (const auto& strip : strips) {
      SCOPED_TRACE("client x " + std::to_string(strip.from) + " to " + std::to_string(strip.to) +
                   (labelled ? ", labelled" : ""));
      ScrolledPane pane(source.get(), labelled);
      pane.ScrollTo(900);
      pane.PaintAll();
      // Another picture over the strip, which only the repaint can put right.
      const RECT rect = {strip.from, 0, strip.to, kScrolledPaneSize.cy};
      const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
      for (const RECT& band : {pane.pane->ChannelPaneAt(0)->rect, pane.pane->GetTimeScale().rect}) {
        RECT covered{};
        IntersectRect(&covered, &rect, &band);
        FillRect(pane.window.Dc(), &covered, black);
      }
      DeleteObject(black);
      pane.pane->InvalidatePaneSpan(-2, strip.from, strip.to);
      pane.Paint(rect);
      EXPECT_EQ(FirstDifferentColumn(pane.window.Pixels(), expected), -1);
    }
  }
}

}  // namespace
