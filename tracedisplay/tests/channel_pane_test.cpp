/*
 * Tests one channel pane of a two-lane test pane. It covers unit prefixes and ranges on its scale
 * adjusters, scale creation through the host factory, units taken from drawers, drag and
 * auto-scale notices, layout, cloning, release, and scale messages sent through the pane's message
 * handler. The fixture builds the pane. Each test then reaches lane 1's channel pane through
 * Band() and an adjuster by axis number through Axis(). Host calls are recorded: tests clear them
 * with Tarn::ClearRecordedCalls and read them back by prefix to see which calls a step made.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "core/xquor.h"
#include "host/traces/axis_adjuster.h"
#include "tracedisplay/panes/notice_ids.h"
#include "tracedisplay/tests/lane_rows.h"
#include "tracedisplay/tests/recording_drawer.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;
using PendrelHost::AxisAdjuster;

namespace {

class ChannelPaneTest : public TraceDisplayTest {
 protected:
  // The base setup runs first. Two lanes must exist before Band() reads lane 1. The scales are
  // created for channel 5 and attached before any test touches Axis().
  void SetUp() override {
    TraceDisplayTest::SetUp();
    pane.SetLaneCount(2);
    pane.SetPaneSize({300, 200});
    Band().CreateScales(5, 0);
    Band().AttachScales();
  }
  ChannelPane& Band() { return *pane.ChannelPaneAt(1); }
  // The cast to AxisAdjuster assumes Adjuster returns one for the axes used here, 1 and 2.
  AxisAdjuster& Axis(LONG axis) { return *static_cast<AxisAdjuster*>(Band().Adjuster(axis)); }

  TestPane pane;
};

// The root of a message tree: it records the id and the words of every message it is sent.
class MessageRoot final : public TarnMessageHandler {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IUnknown::iid && iid != IMessageHandler::iid) return E_NOINTERFACE;
    *out = static_cast<IMessageHandler*>(this);
    return S_OK;
  }
  // The reference counts are fixed, so AddRef and Release never free the stack-held root.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  LONG HandleMessage(IMessage* message) override {
    DWORD bytes = 0;
    const void* data = message->GetData(&bytes);
    // Only whole LONGs are kept: 10 bytes give two words and the last two bytes are dropped. With
    // null data the words stay zero.
    std::vector<LONG> words(bytes / sizeof(LONG));
    if (data) std::memcpy(words.data(), data, words.size() * sizeof(LONG));
    received.push_back({message->GetMessageId(), words});
    return 1;
  }
  std::vector<std::pair<DWORD, std::vector<LONG>>> received;
};

// Formats a word as 0x and eight upper-case hex digits, the form of the recorded Notify text. For
// example, 46 gives "0x0000002E".
std::string Hex(DWORD word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

TEST_F(ChannelPaneTest, PrefixesScaleRangesByTheirFactor) {
  const struct {
    LONG index;
    double factor;
  } cases[] = {{0, 1.0}, {1, 1.0}, {8, 1.0}, {7, 1000.0}, {2, 1e18}, {14, 1e-18}, {9, 0.001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ASSERT_EQ(Band().SetAxisUnitPrefix(1, c.index), S_OK);
    EXPECT_EQ(Axis(1).UnitName(), u"wib");
    EXPECT_EQ(Axis(1).Unit().index, c.index);
    const double range[2] = {-2.0, 3.0};
    // ApplyAxisRange and SetScaleRange both store the range multiplied by the prefix's factor.
    EXPECT_TRUE(Band().ApplyAxisRange(1, range, true, false));
    EXPECT_DOUBLE_EQ(Axis(1).Low(), -2.0 * c.factor);
    EXPECT_DOUBLE_EQ(Axis(1).High(), 3.0 * c.factor);
    EXPECT_EQ(Band().SetScaleRange(1, range), S_OK);
    EXPECT_DOUBLE_EQ(Axis(1).High(), 3.0 * c.factor);
  }
  // An axis number of 3 is refused with E_FAIL.
  EXPECT_EQ(Band().SetAxisUnitPrefix(3, 7), E_FAIL);
}

TEST_F(ChannelPaneTest, TheScaleTakesAUsableRangeInsteadOfOneWithoutNumbersOrWidth) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The largest float is the limit that missing or out-of-range ends are cut to.
  const double top = std::numeric_limits<float>::max();
  // Ends that are no number come from the limits of a channel's values, the end that is one
  // staying; ends beyond those limits are cut to them.
  const struct {
    double given[2];
    double taken[2];
  } cases[] = {{{-inf, 3.0}, {-top, 3.0}},
               {{2.0, nan}, {2.0, -top}},
               {{1e39, -1e39}, {top, -top}},
               {{-2.0, 3.0}, {-2.0, 3.0}}};
  // Each case runs under prefix 8 and then 7. The expected ends are multiplied by the factor, so
  // -top becomes -top × 1000 under prefix 7.
  for (const LONG prefix : {8, 7}) {
    const double factor = prefix == 7 ? 1000.0 : 1.0;
    ASSERT_EQ(Band().SetAxisUnitPrefix(1, prefix), S_OK);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << prefix << ": " << c.given[0] << ", " << c.given[1]);
      EXPECT_EQ(Band().SetScaleRange(1, c.given), S_OK);
      double range[2] = {};
      Axis(1).GetRange(range);
      EXPECT_EQ(range[0], c.taken[0] * factor);
      EXPECT_EQ(range[1], c.taken[1] * factor);
      // The reversed pair is only checked to give finite ends.
      const double reverse[2] = {c.given[1], c.given[0]};
      EXPECT_TRUE(Band().ApplyAxisRange(1, reverse, true, false));
      Axis(1).GetRange(range);
      EXPECT_TRUE(std::isfinite(range[0]) && std::isfinite(range[1]));
    }
  }
  // A range too narrow to draw is widened about its centre.
  ASSERT_EQ(Band().SetAxisUnitPrefix(1, 8), S_OK);
  const double narrow[2] = {5.0, 5.0 + 1e-14};
  EXPECT_TRUE(Band().ApplyAxisRange(1, narrow, true, false));
  double range[2] = {};
  Axis(1).GetRange(range);
  // The range width of 1e-14 becomes 5 × 2.220446049250313e-11, about 1.11e-10. The centre stays
  // at 5 within 1e-13.
  EXPECT_NEAR(range[1] - range[0], 2.220446049250313e-11 * 5.0, 1e-20);
  EXPECT_NEAR((range[0] + range[1]) / 2.0, 5.0, 1e-13);
}

TEST_F(ChannelPaneTest, EqualEndsChangeNothing) {
  const double start[2] = {1.0, 4.0};
  Band().SetScaleRange(2, start);
  Tarn::ClearRecordedCalls();
  const double equal[2] = {2.5, 2.5};
  // Equal ends are refused by both calls. No SetRange reaches the adjuster, and the low end stays
  // at 1.0.
  EXPECT_FALSE(Band().ApplyAxisRange(2, equal, true, true));
  EXPECT_EQ(Band().SetScaleRange(2, equal), E_FAIL);
  EXPECT_TRUE(CallsStartingWith("AxisAdjuster.SetRange").empty());
  EXPECT_EQ(Axis(2).Low(), 1.0);
  // A pending range waits for the scale until forced or asked for.
  const double next[2] = {0.0, 8.0};
  // When the range is neither forced nor pending, it is not applied.
  EXPECT_FALSE(Band().ApplyAxisRange(2, next, false, false));
  // pendingRange names the axis waiting for a range. Once the range is applied, the value is reset
  // to 0.
  Band().pendingRange = 2;
  EXPECT_TRUE(Band().ApplyAxisRange(2, next, false, false));
  EXPECT_EQ(Band().pendingRange, 0u);
  EXPECT_EQ(Axis(2).High(), 8.0);
}

TEST_F(ChannelPaneTest, CreatesScalesThroughTheHostFactory) {
  struct Case {
    DWORD axisFlags;
    DWORD style;
    bool monochrome;
    std::vector<std::string> calls;
  };
  // Bit 0x80000000 of axisFlags gives axis 1 and bit 0x40000000 gives axis 2; with neither bit, no
  // call is made. With style 12080 (0x2F30), axis 1 keeps it and axis 2 gets 0x2F32. A monochrome
  // pane calls NoteMonochromeAxis instead of CreateAdjuster.
  const Case cases[] = {
      {0xC0000000, 12080, false,
       {"ScaleFactory.CreateAdjuster(channel=3, x=0, y=0, flags=0x00002F30, axis=1)",
        "ScaleFactory.CreateAdjuster(channel=3, x=0, y=0, flags=0x00002F32, axis=2)"}},
      {0x40000000, 0x4012, false,
       {"ScaleFactory.CreateAdjuster(channel=3, x=-2, y=-2, flags=0x00004012, axis=2)"}},
      {0xC0000000, 0x4012, true,
       {"ScaleFactory.NoteMonochromeAxis(x=-2, y=-2, flags=0x00004008)",
        "ScaleFactory.NoteMonochromeAxis(x=-2, y=-2, flags=0x0000400A)"}},
      {0, 12080, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axisFlags);
    TestPane local;
    if (c.monochrome) local.SetStyleFlags(0x80000000 | kPaneMonochrome);
    auto* band = new ChannelPane(0, local, c.axisFlags, c.style);
    // The added reference is dropped by Release at the end of each case.
    band->AddRef();
    Tarn::ClearRecordedCalls();
    band->CreateScales(3, 0);
    EXPECT_EQ(CallsStartingWith("ScaleFactory."), c.calls);
    // item starts non-null, so the test can see GetItem set it to null when there is no item.
    IUnknown* item = reinterpret_cast<IUnknown*>(1);
    band->GetItem(0, 0, &item);
    // An item exists only for a pane that is not monochrome and has bit 0x80000000 set.
    EXPECT_EQ(item != nullptr, !c.monochrome && (c.axisFlags & 0x80000000));
    if (item) item->Release();
    band->Release();
  }
}

TEST_F(ChannelPaneTest, AxisUnitsComeFromTheFirstDrawerWithAText) {
  auto* silent = new RecordingDrawer(0x201);
  auto* volts = new RecordingDrawer(0x202, 7, 1);
  volts->unitText = u"V";
  auto* later = new RecordingDrawer(0x203);
  later->unitText = u"A";
  // silent has no unit text, so volts' "V" is taken and later's "A" is never used. volts' pair 7,
  // 1 lands in positionPair[0].
  for (RecordingDrawer* d : {silent, volts, later}) Band().AddDrawer(0, d, 255);
  Band().UpdateAxisUnits(0);
  EXPECT_EQ(Axis(1).UnitName(), u"V");
  EXPECT_EQ(Band().positionPair[0][0], 7);
  EXPECT_EQ(Band().positionPair[0][1], 1);
  EXPECT_TRUE(Band().hasUnits[0]);

  // Prefix 7 turns "V" into "mV". autoScale[0] turns on auto scaling at the next update.
  Band().SetAxisUnitPrefix(1, 7);
  Band().autoScale[0] = true;
  Band().UpdateAxisUnits(0);
  EXPECT_EQ(Axis(1).UnitName(), u"mV");
  EXPECT_TRUE(Axis(1).AutoScaling());
  EXPECT_TRUE(Axis(1).MayAutoScaleNow());

  // With the drawers removed, the unit name falls back to a single space.
  Band().RemoveDrawers(0, LONG(0x80000000), LONG(0xC0000000));
  Band().autoScale[0] = false;
  Band().UpdateAxisUnits(0);
  EXPECT_EQ(Axis(1).UnitName(), u" ");
  EXPECT_FALSE(Axis(1).AutoScaling());
}

TEST_F(ChannelPaneTest, ADraggedScaleHoldsTheReadyFlagAndTellsTheObservers) {
  auto* trace = new RecordingDrawer(0x201);
  Band().AddDrawer(0, trace, 255);
  Tarn::ClearRecordedCalls();
  Axis(1).Drag(0.5);
  EXPECT_FALSE(pane.ReadyFlag());
  // The scale's range moved from [-1, 1] to [0, 2]: the trace shows that over the band.
  EXPECT_TRUE(SpansLane(trace->rangesSet.back(), 0.0, 2.0, Band().Height()));
  const DWORD notice = PaneActionNotice::Id();
  EXPECT_EQ(notice & 0xFFFF, 46u);
  EXPECT_NE(notice >> 16, 0u);
  EXPECT_EQ(CallsStartingWith("EventManager.Notify"),
            std::vector<std::string>{"EventManager.Notify(event=" + Hex(notice) +
                                     ", a=1, parameters=set)"});
  // The drag also marks layer 2 for redraw.
  EXPECT_TRUE(Band().LayerAt(2).flags & kLayerDirty);

  LONG handled = -1;
  // With a paneAction callback set, a drag on axis 1 reaches it with channel 1 and a = 1, giving
  // 11. The third argument is the dragged adjuster.
  pane.Callbacks().paneAction = [&](LONG channel, LONG a, LONG, IUnknown* c2) {
    handled = channel * 10 + a;
    EXPECT_EQ(c2, Band().Adjuster(1));
  };
  Axis(1).Drag(-0.5);
  EXPECT_EQ(handled, 11);
}

TEST_F(ChannelPaneTest, TheReadyFlagIsSetWhileTheUserDrags) {
  std::vector<bool> seen;
  struct ReadyProbe final : RecordingDrawer {
    ReadyProbe(TestPane& pane, std::vector<bool>& seen) : RecordingDrawer(0x201), m_pane(pane), m_seen(seen) {}
    HRESULT SetTimeRange(LONG, DWORD, const double*, IUnknown*) override {
      m_seen.push_back(m_pane.ReadyFlag());
      return S_OK;
    }
    TestPane& m_pane;
    std::vector<bool>& m_seen;
  };
  Band().AddDrawer(0, new ReadyProbe(pane, seen), 255);
  seen.clear();  // the scales the drawer was added with
  Axis(2).Drag(1.0);
  // During the drag, SetTimeRange saw the ready flag set once; after the drag it is clear again.
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(pane.ReadyFlag());
}

TEST_F(ChannelPaneTest, AnAutoScaleRequestTellsTheObserversAndAutoScales) {
  Tarn::ClearRecordedCalls();
  Axis(2).RequestAutoScale(9);
  const DWORD notice = AutoScaleRequestNotice::Id();
  EXPECT_EQ(notice & 0xFFFF, 47u);
  // The auto-scale notice shares the high word of the pane action notice. Only the low word
  // differs, 47 against 46.
  EXPECT_EQ(notice >> 16, PaneActionNotice::Id() >> 16);
  EXPECT_EQ(CallsStartingWith("EventManager.Notify"),
            std::vector<std::string>{"EventManager.Notify(event=" + Hex(notice) +
                                     ", a=1, parameters=set)"});
  EXPECT_EQ(CallsStartingWith("AxisAdjuster.AutoScale"),
            std::vector<std::string>{"AxisAdjuster.AutoScale(axis=2)"});

  std::pair<LONG, LONG> request;
  // With an autoScale callback set, the request goes to it as (1, 4), and no Notify is made.
  pane.Callbacks().autoScale = [&](LONG channel, LONG argument) { request = {channel, argument}; };
  Tarn::ClearRecordedCalls();
  Axis(1).RequestAutoScale(4);
  EXPECT_EQ(request, (std::pair<LONG, LONG>{1, 4}));
  EXPECT_TRUE(CallsStartingWith("EventManager.Notify").empty());
}

TEST_F(ChannelPaneTest, LaysItsScalesBesideTheBand) {
  pane.LayoutPanes();
  const RECT band = Band().rect;
  const RECT left = Axis(1).ScaleRect();
  // The right scale starts 2 pixels past the band's width.
  EXPECT_EQ(left.right, 0);  // the layout pair's x: the pane's own left edge
  EXPECT_EQ(left.top, band.top);
  EXPECT_EQ(left.bottom, band.bottom);
  const RECT right = Axis(2).ScaleRect();
  EXPECT_EQ(right.left, (band.right - band.left) + 2);
  EXPECT_EQ(right.top, band.top);
}

TEST_F(ChannelPaneTest, AClonedPaneCopiesItsScalesAndDrawers) {
  Band().AddDrawer(0, new RecordingDrawer(0x201, 7, 1), 255);
  const double range[2] = {-4.0, 4.0};
  Band().SetScaleRange(1, range);
  Band().channel = 6;
  ChannelPane* copy = nullptr;
  Band().Clone(&copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->channel, 6);
  ASSERT_EQ(copy->Drawers().size(), 1u);
  // The clone has its own drawer and adjuster. It keeps channel 6 and the range's high end of 4.
  EXPECT_NE(copy->Drawers()[0], Band().Drawers()[0]);
  ASSERT_NE(copy->Adjuster(1), nullptr);
  EXPECT_NE(copy->Adjuster(1), Band().Adjuster(1));
  double copied[2] = {};
  copy->Adjuster(1)->GetRange(copied);
  EXPECT_EQ(copied[1], 4.0);
  copy->Release();
  Band().Clone(nullptr);
}

TEST_F(ChannelPaneTest, ReleasingThePaneLetsItsScalesGo) {
  Tarn::ClearRecordedCalls();
  // Dropping to one lane clears the observers of lane 1's adjusters, axis 1 before axis 2.
  pane.SetLaneCount(1);
  EXPECT_EQ(CallsStartingWith("AxisAdjuster.SetObserver"),
            (std::vector<std::string>{"AxisAdjuster.SetObserver(axis=1, none)",
                                      "AxisAdjuster.SetObserver(axis=2, none)"}));
}

TEST_F(ChannelPaneTest, ScaleMessagesGoThroughThePaneMessageHandler) {
  // Without a message handler, posting fails.
  EXPECT_EQ(Band().PostScaleMessage(0, 7), E_FAIL);
  MessageRoot root;
  pane.SetMessageHandler(&root);
  EXPECT_EQ(Band().PostScaleMessage(3, 7), S_OK);
  EXPECT_EQ(pane.ChannelPaneAt(0)->PostScaleMessage(0, -2), S_OK);
  using Received = std::pair<DWORD, std::vector<LONG>>;
  // Both messages carry id 0x800C008D. The words hold the sending lane (1 for Band(), 0 for lane
  // 0) and then the value; the first argument, 3, does not appear in them.
  EXPECT_EQ(root.received,
            (std::vector<Received>{{0x800C008D, {1, 7}}, {0x800C008D, {0, -2}}}));
  // A sender switched off sends nothing.
  root.SetEnabled(false);
  EXPECT_EQ(Band().PostScaleMessage(0, 1), E_FAIL);
  EXPECT_EQ(root.received.size(), 2u);
  // The handler is cleared before root goes out of scope.
  pane.SetMessageHandler(nullptr);
}

}  // namespace
