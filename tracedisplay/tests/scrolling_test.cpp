/*
 * Drives a data pane over two records of 60000 and 40000 zero ticks at 1 kHz, 10000 pixels at the
 * default 10 ticks per pixel, through compression and zoom changes, scroll bar codes, wheel input,
 * placing a time, the visible range and online notices, and checks the scroll position,
 * compression and callbacks that result. The scroll position is the data pixel at the right edge
 * of the 500 data columns, so client x shows pixel position - 501 + x. PositionAt and ClientXOf
 * convert both ways through the pane's data view. Tests that swap the key state source or the
 * clock rely on TearDown to clear them again.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>

#include "host/document/data_document.h"
#include "host/tests/traces/record_lengths_source.h"
#include "host/traces/trace_data_source.h"
#include "platform/win32/clock.h"
#include "platform/win32/input.h"
#include "tracedisplay/tests/drawing_canvas.h"
#include "tracedisplay/tests/recording_drawer.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;

namespace {

// Two records at 1 kHz, 60000 and 40000 ticks: 6000 and 4000 pixels at 10 ticks per pixel.
PendrelHost::Recording TwoRecords(LONG first = 60000, LONG second = 40000) {
  PendrelHost::Recording recording(1000.0);
  recording.AddChannel({"ECG", "mV"});
  for (LONG ticks : {first, second}) {
    const std::size_t record = recording.AddRecord(0.0);
    // Each record holds one channel of `ticks` zero samples; these tests only use the lengths.
    recording.AppendSamples(record, std::vector<std::vector<float>>(1, std::vector<float>(ticks)));
    recording.CloseRecord(record);
  }
  return recording;
}

class ScrollingTest : public TraceDisplayTest {
 protected:
  void SetUp() override {
    TraceDisplayTest::SetUp();
    document = PendrelHost::OpenDocument(TwoRecords());
    source.reset(PendrelHost::CreateTraceDataSource(document.get()));
    pane = std::make_unique<TestPane>(source.get());
    // UpdateScrollBar gives the fake bar the pane's range before any test reads Bar().
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize({502, 300});
    pane->UpdateScrollBar();
  }
  // The key state source and clock are set through free functions, so a fake Ctrl key or frozen
  // clock would outlast the test unless cleared here.
  void TearDown() override {
    win32::SetKeyStateSource(nullptr);
    win32::SetClock(nullptr);
  }

  // The sample position shown at a client x.
  std::pair<LONG, LONG> PositionAt(LONGLONG x) {
    LONG record = -1, tick = -1;
    // At scroll position 5500, client x 1 is pixel 5000, which is tick 50000 of record 0.
    pane->DataView()->PixelToPosition(pane->GetScrollPosition() - 501 + x, &record, &tick);
    return {record, tick};
  }
  LONGLONG ClientXOf(LONG record, LONG tick) {
    LONGLONG pixel = 0;
    pane->DataView()->PositionToPixel(record, tick, &pixel);
    // The inverse of PositionAt: pixel 3000 at scroll position 3300 gives 501 - 3300 + 3000 = 201.
    return 501 - pane->GetScrollPosition() + pixel;
  }
  double Compression() {
    QuorRational ratio;
    pane->GetCompression(&ratio);
    return ratio.ToDouble();
  }

  // Declared before the panes that read them.
  RecordLengthsSource thirtySixHours{{36 * 3600 * 2000}, 0.0005};
  // A source with no records, for the empty case of GetVisibleRange.
  RecordLengthsSource nothing{{}};
  Tarn::HeldReference<IUnknown> document;
  Tarn::HeldReference<IPendrelTraceDataSource> source;
  std::unique_ptr<TestPane> pane;
};

TEST_F(ScrollingTest, AnAnchoredCompressionKeepsTheDataUnderTheAnchor) {
  for (LONG anchorX : {100, 251, 480}) {
    for (const QuorRational& ratio : {QuorRational(5, 1), QuorRational(20, 1), QuorRational(7, 3)}) {
      SCOPED_TRACE(testing::Message() << anchorX << " " << ratio.ToDouble());
      // Every pass starts from 10 ticks per pixel at scroll position 5000, so each anchor and
      // ratio begins from the same view.
      pane->SetCompression(QuorRational(10, 1), nullptr, false);
      pane->SetScrollPosition(5000);
      const auto [record, tick] = PositionAt(anchorX);
      const POINT anchor = {anchorX, 40};
      pane->SetCompression(ratio, &anchor, true);
      // Within one pixel of the coarser compression: a finer one splits the anchor's pixel.
      const double slack = std::max(1.0, 10.0 / ratio.ToDouble());
      EXPECT_LE(double(std::llabs(ClientXOf(record, tick) - anchorX)), slack);
    }
  }
}

TEST_F(ScrollingTest, ZoomingInKeepsAShownStartOrEnd) {
  pane->SetScrollPosition(500);  // the start at the left edge
  pane->Zoom(true);
  // Zoom in goes from 10 to 5, and with the first pixel at client x 1 the scroll position is kept.
  EXPECT_DOUBLE_EQ(Compression(), 5.0);
  EXPECT_EQ(pane->GetScrollPosition(), 500);
  EXPECT_EQ(PositionAt(1), (std::pair<LONG, LONG>{0, 0}));

  pane->ScrollToEnd();
  LONGLONG extent = 0;
  pane->DataView()->GetDataExtent(&extent);
  EXPECT_EQ(pane->GetScrollPosition(), extent);
  pane->Zoom(true);
  // The next step in from 5 is 2: 100000 ticks / 2 = 50000 pixels, and the view stays on the new
  // end.
  EXPECT_DOUBLE_EQ(Compression(), 2.0);
  pane->DataView()->GetDataExtent(&extent);
  EXPECT_EQ(extent, 50000);
  EXPECT_EQ(pane->GetScrollPosition(), extent);
}

class PositionAt30000 final : public PositionSource {
 public:
  // Reports record 0, tick 30000 while `has` is set, and no position otherwise.
  bool CurrentPosition(LONG* record, LONG* tick) override {
    if (!has) return false;
    *record = 0;
    *tick = 30000;
    return true;
  }
  bool has = true;
};

TEST_F(ScrollingTest, CtrlZoomsAboutThePositionSourceOrTheCentre) {
  // 0x8000 is the high bit GetKeyState sets for a pressed key, so every query sees Ctrl held.
  win32::SetKeyStateSource([](int key) { return SHORT(key == VK_CONTROL ? 0x8000 : 0); });
  PositionAt30000 position;
  pane->SetScrollPosition(3300);  // tick 30000 (pixel 3000) at client x 201
  ASSERT_EQ(ClientXOf(0, 30000), 201);
  const auto centre = PositionAt(251);
  pane->Zoom(true);  // no position source: about the centre
  EXPECT_LE(std::llabs(ClientXOf(centre.first, centre.second) - 251), 1);

  pane->SetPositionSource(&position);
  // Each case restores compression and scroll so that all zoom from the same view.
  pane->SetCompression(QuorRational(10, 1), nullptr, false);
  pane->SetScrollPosition(3300);
  pane->Zoom(true);
  EXPECT_LE(std::llabs(ClientXOf(0, 30000) - 251), 1);  // the source's position comes to the centre

  position.has = false;
  // A source with no position falls back to zooming about the centre.
  pane->SetCompression(QuorRational(10, 1), nullptr, false);
  pane->SetScrollPosition(3300);
  pane->Zoom(true);
  EXPECT_LE(std::llabs(ClientXOf(centre.first, centre.second) - 251), 1);

  win32::SetKeyStateSource(nullptr);  // without Ctrl the source is not asked
  position.has = true;
  pane->SetCompression(QuorRational(10, 1), nullptr, false);
  pane->SetScrollPosition(3300);
  pane->Zoom(true);
  EXPECT_LE(std::llabs(ClientXOf(centre.first, centre.second) - 251), 1);
}

TEST_F(ScrollingTest, ZoomStopsAtItsLimits) {
  pane->SetCompression(QuorRational(1, 10), nullptr, false);
  pane->Zoom(true);
  // 1/10 tick per pixel is the finest: zooming in stays there, zooming out gives 0.2.
  EXPECT_DOUBLE_EQ(Compression(), 0.1);
  pane->Zoom(false);
  EXPECT_DOUBLE_EQ(Compression(), 0.2);
  pane->SetCompression(QuorRational(500000, 1), nullptr, false);
  pane->Zoom(false);
  // 500000 is the coarsest; zooming in from it gives 200000.
  EXPECT_DOUBLE_EQ(Compression(), 500000.0);
  pane->Zoom(true);
  EXPECT_DOUBLE_EQ(Compression(), 200000.0);
}

TEST_F(ScrollingTest, DataShorterThanThePaneDisablesTheScrollBar) {
  EXPECT_TRUE(pane->Bar()->enabled);
  const Tarn::HeldReference<IUnknown> shortDocument = PendrelHost::OpenDocument(TwoRecords(2000, 1000));
  Tarn::HeldReference<IPendrelTraceDataSource> shortSource(
      PendrelHost::CreateTraceDataSource(shortDocument.get()));
  pane->SetSource(0, shortSource.get(), nullptr);
  EXPECT_FALSE(pane->Bar()->enabled);
  // 2000 + 1000 ticks are 300 pixels, fewer than the 500 columns, so the bar is disabled and the
  // view ends at pixel 300.
  EXPECT_EQ(pane->GetScrollPosition(), 300);
}

// Rebinding keeps the pane's view where it is and hands the drawers the other document's data
// through the same view; a source set anew makes a view of its own and redraws everything.
TEST_F(ScrollingTest, ARebindingSourceKeepsTheViewAndItsPlaceAndRebindsTheDrawers) {
  const Tarn::HeldReference<IUnknown> other = PendrelHost::OpenDocument(TwoRecords(2000, 1000));
  Tarn::HeldReference<IPendrelTraceDataSource> otherSource(
      PendrelHost::CreateTraceDataSource(other.get()));
  pane->SetLaneCount(1);
  Quor::ComPtr<RecordingDrawer> drawer(new RecordingDrawer(0x201));
  pane->AddDrawerToPane(0, drawer.Get(), 0);
  pane->SetCompression(QuorRational(20, 1), nullptr, false);
  IPendrelTraceDataView* view = pane->DataView();
  const LONGLONG start = 40;
  DrawingCanvas canvas(502, 300);
  // The first pass rebinds the view; the second sets the source anew.
  for (const DWORD flags : {kPaneReuseDataView, DWORD(0)}) {
    SCOPED_TRACE(flags);
    const bool rebind = flags == kPaneReuseDataView;
    // Everything drawn: only a source set anew has the lane drawn again.
    pane->SetScrollPosition(1200);
    pane->Paint(canvas.Dc(), canvas.Rect(), 0);
    ASSERT_FALSE(pane->ChannelPaneAt(0)->LayerAt(2).flags & kLayerDirty);
    Tarn::ClearRecordedCalls();
    pane->SetSource(flags, otherSource.get(), &start);
    EXPECT_EQ(pane->DataView() == view, rebind);
    EXPECT_EQ(CallsStartingWith("TraceDataView.Rebind(flags=0x00008000)").size(), rebind ? 1u : 0u);
    EXPECT_EQ(CallsStartingWith("TraceDataSource.CreateDataView").size(), rebind ? 0u : 1u);
    EXPECT_EQ(CallsStartingWith("TraceDataSource.SubscribeOnline(flags=0x80000000)").size(), 1u);
    // A new view starts at the start position, which the short data moves to its end.
    EXPECT_EQ(pane->GetScrollPosition(), rebind ? 1200 : 150);
    EXPECT_EQ(bool(pane->ChannelPaneAt(0)->LayerAt(2).flags & kLayerDirty), !rebind);
    LONGLONG ticks = 0, pixels = 0;
    pane->DataView()->GetCompression(&ticks, &pixels);
    EXPECT_EQ(ticks / pixels, 20);
    // The drawer reads the other document, through the pane's view: 2000 and 1000 ticks at 20
    // ticks per pixel.
    EXPECT_EQ(drawer->Source(), static_cast<IUnknown*>(pane->DataView()));
    LONG end = 0;
    ASSERT_TRUE(drawer->RecordData());
    drawer->RecordData()->GetEndOfData(0x80000000, 0, &end);
    EXPECT_EQ(end, 2000);
    LONGLONG extent = 0;
    pane->DataView()->GetDataExtent(&extent);
    EXPECT_EQ(extent, 150);
    // Restoring the first source and noting its view lets the next pass compare against the view
    // that source made.
    pane->SetSource(0, source.get(), nullptr);
    view = pane->DataView();
  }
}

TEST_F(ScrollingTest, ThirtySixHoursAtTheFinestCompressionFitTheScrollBar) {
  Tarn::HeldReference<IPendrelTraceDataSource> longSource(
      new PendrelHost::TraceDataSource(&thirtySixHours, nullptr));
  longSource->AddRef();
  pane->SetSource(0, longSource.get(), nullptr);
  pane->StoreCompression(QuorRational(1, 10));
  pane->SetScrollPosition(1000000500);
  pane->UpdateScrollBar();
  // 2592000000 pixels exceed the int range of a scroll bar, so its units are halved: nMax
  // 1296000000, nPage 500 / 2 = 250, nPos (1000000500 - 500) / 2 = 500000000.
  EXPECT_EQ(pane->ScrollScale(), 2);
  const SCROLLINFO& info = pane->Bar()->last;
  // 28 is sizeof(SCROLLINFO); 0x17 is SIF_RANGE, SIF_PAGE, SIF_POS and SIF_DISABLENOSCROLL.
  EXPECT_EQ(info.cbSize, 28u);
  EXPECT_EQ(info.fMask, 0x17u);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 1296000000);
  EXPECT_EQ(info.nPage, 250u);
  EXPECT_EQ(info.nPos, 500000000);

  pane->OnScroll(SB_BOTTOM, 1.0);
  EXPECT_EQ(pane->GetScrollPosition(), 2592000000LL);
  pane->OnScroll(SB_LINELEFT, 1.0);  // one line of 9 scroll units, 18 pixels
  EXPECT_EQ(pane->GetScrollPosition(), 2592000000LL - 18);
}

TEST_F(ScrollingTest, ScrollCodesMoveTheViewAndTheFollowState) {
  // 10000 pixels in a 500 pixel view: page 312, line 19, the last position 9500.
  const struct {
    WORD code;
    LONGLONG position;  // scroll bar position afterwards
  } cases[] = {{SB_LINELEFT, 4981}, {SB_LINERIGHT, 5019}, {SB_PAGELEFT, 4688},
               {SB_PAGERIGHT, 5312}, {SB_THUMBPOSITION, 5000}, {SB_THUMBTRACK, 7000},
               {SB_TOP, 0},         {SB_BOTTOM, 9500},    {99, 5000}};
  // The bar position is the scroll position less 500, so 5500 is 5000 and each case reads as a
  // step from 5000; only SB_THUMBTRACK takes the track position 7000, and code 99 moves nothing.
  for (bool following : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.code << (following ? " following" : ""));
      pane->SetScrollPosition(5500);
      pane->UpdateScrollBar();
      pane->SetFollow(following, false);
      pane->Bar()->trackPosition = 7000;
      pane->OnScroll(c.code, 1.0);
      EXPECT_EQ(pane->Bar()->info.nPos, c.position);
      EXPECT_EQ(pane->GetScrollPosition(), c.position + 500);
      pane->SetOnline(true);
      // Going online turns following on only when the view sits at the last position, 9500.
      EXPECT_EQ(pane->IsFollowing(), c.position == 9500);
      pane->SetOnline(false);
      EXPECT_TRUE(pane->UserScrolled());
      // Every code except SB_THUMBTRACK asks the bar to redraw.
      EXPECT_EQ(pane->Bar()->redraws.back(), c.code != SB_THUMBTRACK);
    }
  }
  int viewChanged = 0;
  pane->Callbacks().viewChanged = [&] { ++viewChanged; };
  // SB_ENDSCROLL ends the user's scroll and reports the view change once.
  pane->OnScroll(SB_ENDSCROLL, 1.0);
  EXPECT_FALSE(pane->UserScrolled());
  EXPECT_EQ(viewChanged, 1);
}

TEST_F(ScrollingTest, ScrollToTimePlacesThePositionByMode) {
  // Record 1, tick 1000: pixel 6100.
  const struct {
    LONG mode;
    LONGLONG before;
    LONGLONG after;
  } cases[] = {{0, 5500, 6351}, {0, 6300, 6300}, {1, 6300, 6351}, {2, 5500, 6601}, {3, 5500, 6101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    pane->SetScrollPosition(c.before);
    pane->ScrollToTime(1000, 1, c.mode);
    EXPECT_EQ(pane->GetScrollPosition(), c.after);
  }
  pane->ScrollToPosition(1000, 1);
  // ScrollToPosition puts pixel 6100 at client x 501 - 6600 + 6100 = 1, the first data column.
  EXPECT_EQ(pane->GetScrollPosition(), 6600);
}

TEST_F(ScrollingTest, VisibleRangeCases) {
  RecordPositionRange range = {};
  pane->SetScrollPosition(5500);
  EXPECT_EQ(pane->GetVisibleRange(&range), S_OK);
  EXPECT_EQ(range.startRecord, 0);
  // The view covers pixels 5000 to 5500: ticks 50000 to 55000 of record 0.
  EXPECT_EQ(range.startOffset, 50000);
  EXPECT_EQ(range.endOffset, 55000);
  pane->SetScrollPosition(6200);
  EXPECT_EQ(pane->GetVisibleRange(&range), S_OK);
  EXPECT_EQ(range.endRecord, 1);
  // Pixel 6200 is 200 pixels, tick 2000, into record 1.
  EXPECT_EQ(range.endOffset, 2000);
  pane->SetScrollPosition(10000);  // the right edge is past the data's last pixel
  EXPECT_EQ(pane->GetVisibleRange(&range), S_FALSE);

  TestPane bare;
  // A pane with no source reports E_POINTER; one over a source with no records reports S_FALSE.
  EXPECT_EQ(bare.GetVisibleRange(&range), E_POINTER);
  Tarn::HeldReference<IPendrelTraceDataSource> empty(new PendrelHost::TraceDataSource(&nothing, nullptr));
  empty->AddRef();
  bare.SetSource(0, empty.get(), nullptr);
  EXPECT_EQ(bare.GetVisibleRange(&range), S_FALSE);
}

TEST_F(ScrollingTest, WheelNotchesAccumulateAndTwoWithinAMillisecondStillScroll) {
  // The clock is frozen at zero, so every wheel event arrives no time after the last scroll.
  win32::SetClock(std::make_shared<win32::FixedClock>(0, 0));
  pane->OnMouseWheel(0, -120, {10, 10});  // the last wheel scroll is now
  pane->SetScrollPosition(5500);
  pane->UpdateScrollBar();
  const std::size_t moves = pane->Bar()->redraws.size();
  // Half a notch (60 of 120) is kept without scrolling; the second half completes the notch and
  // moves once.
  pane->OnMouseWheel(0, -60, {10, 10});
  EXPECT_EQ(pane->Bar()->redraws.size(), moves);
  EXPECT_EQ(pane->GetScrollPosition(), 5500);
  pane->OnMouseWheel(0, -60, {10, 10});
  EXPECT_EQ(pane->Bar()->redraws.size(), moves + 1);
  // No time passed since the last scroll: the rate is its most, 100 x 0.03125 lines of 19.
  EXPECT_EQ(pane->GetScrollPosition(), 5500 + 59);
  // A notch the other way moves the same 59 pixels back.
  pane->OnMouseWheel(0, 120, {10, 10});
  EXPECT_EQ(pane->GetScrollPosition(), 5500);
}

TEST_F(ScrollingTest, CtrlWheelZoomsAboutThePointer) {
  pane->SetScrollPosition(5500);
  const auto [record, tick] = PositionAt(120);
  // Ctrl with a forward notch zooms in, 10 to 5 ticks per pixel, keeping the sample under the
  // pointer.
  pane->OnMouseWheel(MK_CONTROL, 120, {120, 30});
  EXPECT_DOUBLE_EQ(Compression(), 5.0);
  EXPECT_LE(std::llabs(ClientXOf(record, tick) - 120), 1);
  pane->OnMouseWheel(MK_CONTROL, -120, {120, 30});
  EXPECT_DOUBLE_EQ(Compression(), 10.0);
  EXPECT_LE(std::llabs(ClientXOf(record, tick) - 120), 1);
  // In display mode 1 Ctrl-wheel leaves the compression as it is.
  pane->SetDisplayMode(1);
  pane->OnMouseWheel(MK_CONTROL, 120, {120, 30});
  EXPECT_DOUBLE_EQ(Compression(), 10.0);
}

TEST_F(ScrollingTest, AppliedSettingsKeepTheCentredData) {
  for (const QuorRational& ratio : {QuorRational(10, 1), QuorRational(7, 3)}) {
    pane->SetCompression(ratio, nullptr, false);
    // The centre is pixel 2750 in record 0 at 3000 and pixel 8750 in record 1 at 9000.
    for (LONGLONG scroll : {LONGLONG(3000), LONGLONG(9000)}) {
      SCOPED_TRACE(testing::Message() << ratio.ToDouble() << " " << scroll);
      pane->SetScrollPosition(scroll);
      const auto [record, tick] = PositionAt(251);
      pane->ApplySettings(nullptr, nullptr, -1);
      // Within the pixel that a fractional compression splits.
      EXPECT_LE(std::llabs(ClientXOf(record, tick) - 251), 1);
    }
  }
}

TEST_F(ScrollingTest, OnlineNoticesMoveTheViewAndTheSweepLine) {
  std::vector<LONG> states, updates, blocks;
  pane->Callbacks().recordChange = [&](LONG state) { states.push_back(state); };
  pane->Callbacks().afterUpdate = [&](LONG record) { updates.push_back(record); };
  pane->Callbacks().onlineData = [&](LONG, LONG, LONG count, bool) { blocks.push_back(count); };
  pane->SetFollow(false, false);
  // A record start while not following turns following on and reports state 1.
  EXPECT_EQ(pane->OnRecordStart(1), S_OK);
  EXPECT_TRUE(pane->IsFollowing());
  EXPECT_EQ(states, std::vector<LONG>{1});
  // A pending full redraw would put the sweep line back at the right edge.
  pane->FlushPendingUpdates();

  // Following, the view moves to the data end; the sweep line advances by as much and wraps.
  const struct {
    bool follow;
    LONGLONG scroll;
    LONGLONG scrollAfter;
    LONG sweepAfter;
  } steps[] = {
      {true, 9700, 10000, 300},   // 500 + 300, less one data width
      {true, 10000, 10000, 300},  // nothing new
      {true, 2000, 10000, 500},   // more than a data width: one full redraw
      {false, 3000, 3000, 500},   // scrolled back: the view stays
  };
  // Each step sets follow and scroll, then ends record 1; from 9700 the data end lies 300 pixels
  // on, and the sweep, carried over from the step before, moves by as much.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.scroll);
    pane->SetFollow(step.follow, false);
    pane->SetScrollPosition(step.scroll);
    EXPECT_EQ(pane->OnRecordEnd(1), S_OK);
    EXPECT_EQ(pane->GetScrollPosition(), step.scrollAfter);
    EXPECT_EQ(pane->SweepPosition(), step.sweepAfter);
  }
  // Each record end reported record 1 to afterUpdate, whether the view moved or not.
  EXPECT_EQ(updates, (std::vector<LONG>{1, 1, 1, 1}));

  // Stopping with more data announced leaves the view; without, a view past the end comes back.
  pane->OnDataAdded(1, 0, 40, VARIANT_TRUE);
  EXPECT_TRUE(pane->DataPending());
  pane->SetScrollPosition(12000);
  // More data was announced, so the view stays past the end at 12000.
  pane->OnSamplingStopped(0, 0);
  EXPECT_FALSE(pane->DataPending());
  EXPECT_EQ(pane->GetScrollPosition(), 12000);
  pane->OnDataAdded(1, 40, 60, VARIANT_FALSE);
  pane->OnSamplingStopped(0, 0);
  EXPECT_EQ(pane->GetScrollPosition(), 10000);
  // onlineData received each block's count.
  EXPECT_EQ(blocks, (std::vector<LONG>{40, 60}));

  bool viewChanged = false;
  pane->Callbacks().viewChanged = [&] { viewChanged = true; };
  // A data change ends the online state: following off, not sampling, the sweep back at 500,
  // record state 0.
  pane->OnDataChanged(0);
  EXPECT_FALSE(pane->IsFollowing());
  EXPECT_EQ(pane->IsSampling(), S_FALSE);
  EXPECT_EQ(pane->SweepPosition(), 500);
  EXPECT_TRUE(viewChanged);
  EXPECT_EQ(states, (std::vector<LONG>{1, 0}));
}

TEST_F(ScrollingTest, ARecordStartJumpsToTheEndOnlyWhenAsked) {
  const struct {
    bool jump;
    LONG mode;
    LONGLONG scrollAfter;
  } cases[] = {{false, 0, 3000}, {true, 0, 10000}, {true, 1, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jump << " " << c.mode);
    // Only a jump request in display mode 0 sends a record start to the data end at 10000; in mode
    // 1 the view stays at 3000.
    pane->SetJumpToEndAtRecordStart(c.jump);
    pane->SetDisplayMode(c.mode);
    pane->SetScrollPosition(3000);
    pane->OnRecordStart(1);
    EXPECT_EQ(pane->GetScrollPosition(), c.scrollAfter);
  }
}

TEST_F(ScrollingTest, APaneThatIgnoresOnlineDataChangesNothing) {
  // Every notice returns S_OK yet leaves follow, sampling, pending data and scroll as they were
  // and calls no callback.
  pane->SetStyleFlags(0x80000000 | kPaneIgnoresOnline);
  int calls = 0;
  pane->Callbacks().recordChange = [&](LONG) { ++calls; };
  pane->Callbacks().afterUpdate = [&](LONG) { ++calls; };
  pane->SetScrollPosition(3000);
  EXPECT_EQ(pane->OnRecordStart(1), S_OK);
  EXPECT_EQ(pane->OnDataAdded(1, 0, 10, VARIANT_TRUE), S_OK);
  EXPECT_EQ(pane->OnRecordEnd(1), S_OK);
  EXPECT_EQ(pane->OnSamplingStopped(0, 0), S_OK);
  EXPECT_EQ(pane->OnDataChanged(0), S_OK);
  EXPECT_EQ(pane->IsSampling(), S_FALSE);
  EXPECT_FALSE(pane->DataPending());
  EXPECT_EQ(pane->GetScrollPosition(), 3000);
  EXPECT_EQ(calls, 0);
}

// A user's scroll on the window thread and an online notice from the host's thread each move
// the scroll position as one step: the notice waits while the scroll is half done.
TEST_F(ScrollingTest, AnOnlineNoticeWaitsForAUserScrollInProgress) {
  // The record start puts the pane online, so the later record end is a notice that may move the
  // view.
  pane->OnRecordStart(1);
  std::future<void> host;
  bool noticeRanDuringScroll = false;
  // The fake bar's hook runs inside OnScroll while the scroll is half done; it starts the host's
  // notice there once, as host.valid() guards, and waits up to 300 ms for it.
  pane->Bar()->onGetScrollInfo = [&] {
    if (host.valid()) return;
    host = std::async(std::launch::async, [&] { pane->OnRecordEnd(1); });
    noticeRanDuringScroll =
        host.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready;
  };
  pane->OnScroll(SB_LINELEFT, 1.0);
  // The notice must finish before the captured locals go out of scope.
  host.wait();
  EXPECT_FALSE(noticeRanDuringScroll);
}

}  // namespace
