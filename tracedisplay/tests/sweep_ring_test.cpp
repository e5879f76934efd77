// A data pane that follows new data with its wrap option set draws into its images as into a
// ring whose seam is the sweep position: every data pixel at its place in the ring, at the
// data's start and far into it, and a strip of new data drawn alone gives what a whole paint
// gives. Without the option, or while not following, the pane scrolls as ever. The host's
// display settings set the option.
#include <cmath>
#include <vector>

#include "host/document/data_document.h"
#include "host/traces/channel_display_settings.h"
#include "host/traces/trace_data_source.h"
#include "tracedisplay/drawers/polyline_trace_drawer.h"
#include "tracedisplay/tests/picture_file.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;

namespace {

constexpr SIZE kRingPaneSize = {502, 160};
constexpr LONG kRingWidth = 500;
constexpr COLORREF kRingTrace = RGB(0, 0, 160);

// A colour for each data pixel, told apart over 65536 pixels.
COLORREF PixelCode(LONGLONG pixel) { return RGB(pixel & 0xFF, (pixel >> 8) & 0xFF, 128); }

// Fills each column of a span with the colour of its data pixel.
class PixelCodeDrawer final : public DrawerBase {
 public:
  PixelCodeDrawer() : DrawerBase(DrawerBaseInit(0x1000, 0, 0, 0x201)) {}
  HRESULT GetCapabilities(DWORD, DWORD* flags, LONG* left, LONG* right, DWORD) override {
    if (flags) *flags = 0;
    if (left) *left = 0;
    if (right) *right = 0;
    return S_OK;
  }
  HRESULT SetTimeRange(LONG, DWORD, const double*, IUnknown*) override { return S_OK; }
  HRESULT Refresh(DWORD) override { return S_OK; }
  HRESULT Draw(HDC dc, const DrawSpan* span, DWORD) override {
    for (LONGLONG p = span->first; p < span->end; ++p) {
      const LONG x = LONG(span->leftColumn + (p - span->first));
      const RECT column = {x, rect.top, x + 1, rect.bottom};
      const HBRUSH brush = CreateSolidBrush(PixelCode(p));
      FillRect(dc, &column, brush);
      DeleteObject(brush);
    }
    return S_OK;
  }

 protected:
  DrawerBase* MakeCopy() const override { return new PixelCodeDrawer(); }
};

// 100 s at 1 kHz of a ramp that climbs for a second and falls back: 10000 pixels.
PendrelHost::Recording Ramps() {
  PendrelHost::Recording recording(1000.0);
  recording.AddChannel({"Ramp", "V"});
  const std::size_t record = recording.AddRecord(0.0);
  std::vector<float> samples(100000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 1000) / 1000.0f;
  recording.AppendSamples(record, {samples});
  recording.CloseRecord(record);
  return recording;
}

class SweepRingTest : public TraceDisplayTest {
 protected:
  void SetUp() override {
    TraceDisplayTest::SetUp();
    pane->SetLaneCount(2);
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize(kRingPaneSize);
    pane->AddDrawerToPane(0, new PixelCodeDrawer(), 0);
    TraceDrawerInit init;
    init.laneKind = 1;
    init.colour = &kRingTrace;
    auto* ramp = new PolyLineTraceDrawer(init);
    pane->AddDrawerToPane(0, ramp, 1);
    const RECT& band = pane->ChannelPaneAt(1)->rect;
    const double scale[2] = {-double(band.bottom - band.top - 4), -1.0};
    ramp->SetTimeRange(1, 0, scale, nullptr);
    pane->FlushPendingUpdates();
  }

  void Show(LONGLONG right, LONG sweep, bool wrap, bool following) {
    pane->SetWrap(wrap);
    pane->SetOnline(following);
    pane->SetScrollPosition(right);
    pane->SetSweepPosition(sweep);
  }
  void PaintAll(DrawingCanvas& into) {
    pane->MarkAllForRedraw();
    pane->Paint(into.Dc(), {0, 0, kRingPaneSize.cx, kRingPaneSize.cy}, 0);
  }
  // The columns of lane 0 that do not show the data pixel a ring with `sweep` (or, with 0, the
  // plain layout) puts there.
  int Misplaced(const DrawingCanvas& painted, LONGLONG right, LONG sweep) const {
    const LONG y = pane->ChannelPaneAt(0)->rect.top + 5;
    int wrong = 0;
    for (LONG k = 0; k < kRingWidth; ++k) {
      const LONG column = 1 + (k + sweep) % kRingWidth;
      wrong += painted.At(column, y) != PixelCode(right - kRingWidth + k);
    }
    return wrong;
  }

  Tarn::HeldReference<IUnknown> document = PendrelHost::OpenDocument(Ramps());
  Tarn::HeldReference<IPendrelTraceDataSource> source{
      PendrelHost::CreateTraceDataSource(document.get())};
  std::unique_ptr<TestPane> pane = std::make_unique<TestPane>(source.get());
};

TEST_F(SweepRingTest, EachPixelLiesAtItsPlaceInTheRingAtTheStartAndFarIntoTheData) {
  const struct {
    LONGLONG right;
    LONG sweep;
    bool wrap, following;
    LONG ringSweep;  // 0: the plain layout
    const char* picture;
  } cases[] = {
      {500, 200, true, true, 200, "sweep_ring_at_start.png"},
      {6000, 137, true, true, 137, "sweep_ring_far_in.png"},
      {6000, kRingWidth, true, true, 0, nullptr},  // the seam at the right edge: as plain
      {6000, 137, false, true, 0, nullptr},
      {6000, 137, true, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << " " << c.sweep << " " << c.wrap << c.following);
    Show(c.right, c.sweep, c.wrap, c.following);
    DrawingCanvas painted(kRingPaneSize.cx, kRingPaneSize.cy);
    PaintAll(painted);
    EXPECT_EQ(Misplaced(painted, c.right, c.ringSweep), 0);
    if (c.picture) {
      EXPECT_TRUE(WritePicture(painted, c.picture));
    }
  }
}

TEST_F(SweepRingTest, NewDataDrawnAloneGivesWhatAWholePaintGives) {
  for (const LONGLONG right : {LONGLONG(500), LONGLONG(6000)}) {
    SCOPED_TRACE(right);
    Show(right, 480, true, true);
    DrawingCanvas painted(kRingPaneSize.cx, kRingPaneSize.cy);
    PaintAll(painted);
    // 40 new pixels: the sweep passes the right edge and wraps.
    Show(right + 40, 20, true, true);
    LONGLONG reach = right + 40;
    pane->GetTimeScale().OnDataAdded(right, 40, &reach);
    for (LONG lane = 0; lane < 2; ++lane) pane->ChannelPaneAt(lane)->OnDataAdded(right, 40, &reach);
    pane->Paint(painted.Dc(), {0, 0, kRingPaneSize.cx, kRingPaneSize.cy}, 0);
    EXPECT_EQ(Misplaced(painted, right + 40, 20), 0);
    DrawingCanvas whole(kRingPaneSize.cx, kRingPaneSize.cy);
    PaintAll(whole);
    EXPECT_EQ(painted.Pixels(), whole.Pixels());
  }
}

TEST_F(SweepRingTest, TheHostsDisplaySetsTheWrapOption) {
  Quor::ComPtr<PendrelHost::ChannelDisplaySettings> settings(
      new PendrelHost::ChannelDisplaySettings);
  for (const bool wrap : {true, false}) {
    settings->SetWrap(wrap);
    pane->ApplySettings(static_cast<IPendrelTraceSettings*>(settings.Get()), nullptr, -1);
    EXPECT_EQ(pane->Wraps(), wrap);
  }
}

}  // namespace
