/*
 * Tests the preview pane base on the built-in sample. Each test builds a TestPaneBase over the
 * sample's document and source and the fixture's host window. It then checks what the base takes
 * from the document (minimum metric, lane count, sampling device, preferences) and how it drives
 * channel pane 0's axes, time scale, placement and unit prefix. Device and axis operations are
 * seen through the recorded calls, so a test clears the record just before the step whose calls it
 * counts.
 */
#include "tracedisplay/preview/preview_pane_base.h"

#include <array>
#include <memory>
#include <optional>

#include "host/traces/axis_adjuster.h"
#include "hostframework/host_palette.h"
#include "hostframework/host_services.h"
#include "tracedisplay/preview/preview_data_win.h"
#include "tracedisplay/tests/data_window_test.h"
#include "tracedisplay/tests/preview_sample.h"
#include "tracedisplay/tests/recording_drawer.h"

using namespace PendrelDraw;

namespace {

// Brings the pane base's Pane and Window into public reach for the checks, and leaves
// UpdatePreview empty so a test only sees what the base itself does.
class TestPaneBase final : public ExtLib::PreviewPaneBase {
 public:
  using PreviewPaneBase::PreviewPaneBase;
  void UpdatePreview() override {}
  using PreviewPaneBase::Pane;
  using PreviewPaneBase::Window;
};

class PreviewPaneBaseTest : public DataWindowTest {
 protected:
  void SetUp() override {
    DataWindowTest::SetUp();
    // A fresh sample for each test, made after the fixture's own set-up so the host window already
    // exists.
    sample = std::make_unique<PreviewSample>();
  }
  // The document may be null; the sample's source and the fixture's host are always passed.
  std::unique_ptr<TestPaneBase> MakeBase(IUnknown* document) {
    return std::make_unique<TestPaneBase>(document, sample->source.get(), &host);
  }
  std::unique_ptr<TestPaneBase> MakeBase() { return MakeBase(sample->document.get()); }
  // Channel pane 0 with its scales, axis 1 showing -1 .. 1.
  static PendrelHost::AxisAdjuster& ScaledAxis(TestPaneBase& base) {
    ChannelPane& band = *base.Pane().ChannelPaneAt(0);
    // Scales must be created and attached before Adjuster(1) has an axis to hand out.
    band.CreateScales(0, 0);
    band.AttachScales();
    // The cast relies on the adjuster of axis 1 being a PendrelHost::AxisAdjuster.
    auto& axis = *static_cast<PendrelHost::AxisAdjuster*>(band.Adjuster(1));
    const double range[2] = {-1.0, 1.0};
    axis.SetRange(range);
    // Setting the -1 .. 1 range is recorded too; clearing here keeps it out of a test's
    // "AxisAdjuster." checks.
    Tarn::ClearRecordedCalls();
    return axis;
  }

  std::unique_ptr<PreviewSample> sample;
};

// With no document the metric is 16. Sizes 12, 20 and 24 have 12 as the smallest, which is raised
// to 16. Sizes all 20 give 20.
TEST_F(PreviewPaneBaseTest, TheMetricIsTheHostsSmallestButAtLeastSixteen) {
  const struct {
    std::optional<PendrelHost::DisplaySizes> sizes;  // none: no document
    LONG metric;
  } cases[] = {{std::nullopt, 16},
               {PendrelHost::DisplaySizes{12, 20, 24}, 16},
               {PendrelHost::DisplaySizes{20, 20, 20}, 20}};
  for (const auto& c : cases) {
    // The null case never touches the sample and builds the base with a null document, so it sees
    // no display sizes at all.
    if (c.sizes) sample->Data().SetDisplaySizes(*c.sizes);
    auto base = MakeBase(c.sizes ? sample->document.get() : nullptr);
    EXPECT_EQ(base->MinimumMetric(), c.metric);
    EXPECT_TRUE(base->IsConstructed());
  }
}

TEST_F(PreviewPaneBaseTest, TheDocumentsChannelCountGivesTheLanes) {
  // A document that never set a channel count still gives two lanes; setting 3 gives three.
  EXPECT_EQ(MakeBase()->Pane().GetLaneCount(), 2) << "unset: two channel lists";
  sample->Data().SetDisplayChannelCount(3);
  EXPECT_EQ(MakeBase()->Pane().GetLaneCount(), 3);
}

TEST_F(PreviewPaneBaseTest, TheDocumentsFirstFreeDeviceSamples) {
  enum class List { Absent, Busy, Empty, Ready };
  for (const List list : {List::Absent, List::Busy, List::Empty, List::Ready}) {
    // A new sample for each case so that a removed, busy or cleared device list does not carry
    // into the next case.
    sample = std::make_unique<PreviewSample>();
    PendrelHost::DataDocument& data = sample->Data();
    if (list == List::Absent) data.RemoveDevices();
    if (list == List::Busy) data.Devices()->SetBusyWord(1);
    if (list == List::Empty) data.Devices()->Clear();
    // Clears the record so only the base's own construction is counted for SelectChannels.
    Tarn::ClearRecordedCalls();
    auto base = MakeBase();
    const bool ready = list == List::Ready;
    EXPECT_EQ(base->SamplingController() != nullptr, ready) << int(list);
    EXPECT_EQ(base->Pane().SamplingController() != nullptr, ready) << int(list);
    // Only the ready list gets exactly one SelectChannels call with channels=0x80000000; the
    // absent, busy and empty lists get none.
    EXPECT_EQ(CallsStartingWith("SamplingDevice.SelectChannels(channels=0x80000000)").size(),
              ready ? 1u : 0u);
    // Switching sampling off without a device only detaches.
    Tarn::ClearRecordedCalls();
    // Switching off must leave the pane with no controller in every case, and without a ready
    // device it must make no device call.
    base->EnableSampling(false);
    EXPECT_EQ(base->Pane().SamplingController(), nullptr);
    if (!ready) {
      EXPECT_TRUE(CallsStartingWith("SamplingDevice.").empty());
    }
    // Switching back on gives the pane a controller again only where the base found one at
    // construction.
    base->EnableSampling(true);
    EXPECT_EQ(base->Pane().SamplingController() != nullptr, ready);
  }
}

TEST_F(PreviewPaneBaseTest, TheHostsPreferencesReachTheSubclass) {
  PendrelHost::PreferenceStore& store = *sample->Data().Preferences();
  // Colour index 2 is mapped through the host palette's default trace colour, so the expected
  // value comes from GetDefaultTraceColour, not from 2 itself.
  store.Set(kPreviewGridColourPreference, 2);
  store.Set(kPreviewDisplayValuePreference, 7);
  store.Set(kPreviewGridFlagPreference, 0);
  auto withStore = MakeBase();
  Quor::ComPtr<ITarnColourSource> palette;
  GetTarnHostApp()->GetColourSource(Quor::ComPtrOut<ITarnColourSource>::Bind(palette));
  EXPECT_EQ(withStore->PreferenceColour(), GetDefaultTraceColour(palette.Get(), 2));
  EXPECT_EQ(withStore->PreferenceValue(), 7u);
  EXPECT_FALSE(withStore->PreferenceFlag());

  // Without a preference store the base falls back to colour 0, value 0 and a set flag.
  sample->Data().RemovePreferences();
  auto without = MakeBase();
  EXPECT_EQ(without->PreferenceColour(), 0u);
  EXPECT_EQ(without->PreferenceValue(), 0u);
  EXPECT_TRUE(without->PreferenceFlag());
}

TEST_F(PreviewPaneBaseTest, AnEmptyRangeChangesNoAxis) {
  auto base = MakeBase();
  PendrelHost::AxisAdjuster& axis = ScaledAxis(*base);
  // Low equal to high (2 .. 2) is an empty range: the axis keeps -1 .. 1 and no adjuster call is
  // made.
  base->SetAxisRange(false, 2.0, 2.0);
  EXPECT_EQ(axis.Low(), -1.0);
  EXPECT_EQ(axis.High(), 1.0);
  EXPECT_TRUE(CallsStartingWith("AxisAdjuster.").empty());

  // A range with low below high replaces the axis range as given.
  base->SetAxisRange(false, 0.0, 5.0);
  EXPECT_EQ(axis.Low(), 0.0);
  EXPECT_EQ(axis.High(), 5.0);
}

TEST_F(PreviewPaneBaseTest, AutoScaleWithoutARangeOrAnAutoScalingPaneTouchesNoAxis) {
  auto base = MakeBase();
  PendrelHost::AxisAdjuster& axis = ScaledAxis(*base);
  // With no range, neither argument moves the axis here, because the sample's pane does not
  // auto-scale.
  base->AutoScale(false, nullptr);
  base->AutoScale(true, nullptr);
  EXPECT_TRUE(CallsStartingWith("AxisAdjuster.").empty());
  // A range given takes the place of auto-scaling.
  const double range[2] = {-3.0, 3.0};
  base->AutoScale(false, range);
  EXPECT_EQ(axis.Low(), -3.0);
  EXPECT_EQ(axis.High(), 3.0);
}

TEST_F(PreviewPaneBaseTest, ThePreviewGoesOnThePlaceholderAtTheTimeScaleAsked) {
  // The placeholder sits at 20, 30 with size 402 by 220, so the expected pane rectangle is 20, 30,
  // 422, 250.
  OWL::TWindow placeholder(&host);
  placeholder.Attr.Id = 511;
  placeholder.Attr.X = 20;
  placeholder.Attr.Y = 30;
  placeholder.Attr.W = 402;
  placeholder.Attr.H = 220;
  ASSERT_TRUE(placeholder.Create());
  // A dialog sets the time scale before it places the preview, when the pane has no width yet.
  for (const bool placedFirst : {true, false}) {
    SCOPED_TRACE(placedFirst ? "placed first" : "time scale first");
    auto base = MakeBase();
    ASSERT_TRUE(base->Window()->Create());
    if (placedFirst) base->PlaceInDialog(host.GetHandle());
    base->SetTimeScale(2500, 0, 5.0);
    if (!placedFirst) base->PlaceInDialog(host.GetHandle());
    EXPECT_EQ(Box(base->Pane().GetPaneRect()), (std::array<LONG, 4>{20, 30, 422, 250}));
    QuorRational compression;
    base->Pane().GetCompression(&compression);
    EXPECT_EQ(compression.ToDouble(), 5.0);
    ASSERT_GT(base->Pane().DataWidth(), 0);
    // 2500 ticks at compression 5 is 500, and the expected scroll position adds the pane's data
    // width to that.
    EXPECT_EQ(base->Pane().GetScrollPosition(), 500 + base->Pane().DataWidth())
        << "tick 2500 stands at the left edge";
  }
}

TEST_F(PreviewPaneBaseTest, TheUnitPrefixNeedsATraceInTheFirstLane) {
  auto base = MakeBase();
  ScaledAxis(*base);
  ChannelPane& band = *base->Pane().ChannelPaneAt(0);
  // The unit index before any refresh, kept to show that the first refresh leaves it alone.
  const LONG before = band.unit[0].index;
  // No drawer has been set on the pane, so refreshing with 7 must not change the unit prefix.
  base->Refresh(7);
  EXPECT_EQ(band.unit[0].index, before) << "no drawer of the first kind";
  Quor::ComPtr<RecordingDrawer> trace(new RecordingDrawer(0x201));
  // Sets the recording drawer on pane 0 for axis 1's adjuster, after which the same refresh takes
  // 7 as the unit index.
  base->Pane().SetPaneDrawerSource(0, 1, band.Adjuster(1), trace.Get());
  base->Refresh(7);
  EXPECT_EQ(band.unit[0].index, 7);
}

}  // namespace
