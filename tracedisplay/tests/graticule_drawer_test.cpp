/*
 * Checks the pixels a GraticuleDrawer paints on a DrawingCanvas: value rows from the lane's scale,
 * time lines from a span's TimeGrid, background colours, level bands, limits kept in a host
 * document, record-start marks, the pre-trigger hatch and metafile copies. The fixture opens a
 * document holding one record at 1 kHz, creates its trace data source and view, and holds an axis
 * adjuster ranged -4 to 4. MakeGraticule gives a drawer its units, view, a 200 by 256 lane extent
 * and its scale, in that order, before any Draw. DrawAll then hands the drawer a span covering
 * every column. Expected line colours are rebuilt with AdjustBrightness from the same base grid
 * colour.
 */
#include "tracedisplay/drawers/graticule_drawer.h"

#include <memory>
#include <string>
#include <vector>

#include "host/document/data_document.h"
#include "host/framework/host_message.h"
#include "host/traces/axis_adjuster.h"
#include "host/traces/channel_display_settings.h"
#include "host/traces/trace_data_source.h"
#include "platform/win32/metafile.h"
#include "platform/win32/monitors.h"
#include "tracedisplay/drawers/colour_conversion.h"
#include "tracedisplay/tests/drawing_canvas.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;

namespace {

// 200 columns hold minor time lines at 5, 15, …, 195, twenty in all, with major ones at 5, 55, 105
// and 155.
constexpr int kGridWidth = 200;
constexpr int kGridHeight = 256;
// Values -4 to 4 fill the lane: row = 128 - 32 v. The scale's labelled values are every 2 (rows
// 0, 64, 128, 192), its minor ones every 0.5 (every 16 rows).
constexpr double kGridScale[2] = {-32.0, -4.0};
// Base colour from which MinorColour and MajorColour derive the expected line colours.
constexpr COLORREF kGridColour = RGB(120, 140, 200);
// Minor lines every 10 pixels from 5, a major one every fifth.
constexpr TimeGrid kTimeGrid = {5.0, 5.0, 10.0, 5};

// One record of one channel at 1 kHz.
PendrelHost::Recording GraticuleRecording() {
  // 1000 samples a second, so the 5000 samples below make five seconds of data.
  PendrelHost::Recording recording(1000.0);
  recording.AddChannel({"Signal", "mV"});
  recording.AddRecord(0.0);
  // One inner vector per channel; the recording has a single channel.
  std::vector<std::vector<float>> channels = {std::vector<float>(5000, 0.0f)};
  recording.AppendSamples(0, std::move(channels));
  recording.CloseRecord(0);
  return recording;
}

// Each test gets a fresh fixture, so record settings changed through RecordData do not carry over
// between tests.
class GraticuleDrawerTest : public TraceDisplayTest {
 protected:
  void SetUp() override {
    TraceDisplayTest::SetUp();
    // The document must exist before the source, which is created from it, and the view, which
    // comes from the source.
    m_document = PendrelHost::OpenDocument(GraticuleRecording());
    m_source.Attach(PendrelHost::CreateTraceDataSource(m_document.get()));
    ASSERT_EQ(m_source->CreateDataView(Quor::ComPtrOut<IPendrelTraceDataView>::Bind(m_view)), S_OK);
    m_scale.Attach(new PendrelHost::AxisAdjuster({}));
    m_scale->AddRef();
    const double range[2] = {-4.0, 4.0};
    // Matches the values -4 to 4 that kGridScale spreads over the lane, so by default no row lies
    // outside the range; the range test narrows it.
    m_scale->SetRange(range);
  }

  // A graticule over the whole canvas lane, scaled; `scaled` false leaves it without ticks.
  Quor::ComPtr<GraticuleDrawer> MakeGraticule(DWORD options = 0, bool scaled = true,
                                              const double* scale = kGridScale) {
    Quor::ComPtr<GraticuleDrawer> drawer(new GraticuleDrawer(0, options, kGridColour, 0, 0, 0));
    drawer->SetUnits(&pane);
    drawer->Attach(0, m_view.Get());
    const RECT lane = {0, 0, kGridWidth, kGridHeight};
    drawer->SetExtent(1, &lane);
    // A null adjuster gives a graticule without ticks, as the level and limit tests use.
    drawer->SetTimeRange(1, 0, scale,
                         scaled ? static_cast<IPendrelAxisAdjuster*>(m_scale.Get()) : nullptr);
    return drawer;
  }

  static void DrawAll(GraticuleDrawer* drawer, DrawingCanvas& canvas, const TimeGrid& time = kTimeGrid,
                      LONGLONG origin = 0, DWORD flags = 0) {
    // Spans columns 0 to 200 with `origin` as the record's start offset; the remaining fields stay
    // zero apart from the canvas rectangle.
    DrawSpan span = {0, kGridWidth, origin, 0, 0, canvas.Rect()};
    span.timeGrid = time;
    EXPECT_EQ(drawer->Draw(canvas.Dc(), &span, flags), S_OK);
  }

  PendrelHost::TraceRecordData& RecordData() {
    // Relies on SetUp having created the source through CreateTraceDataSource, whose concrete
    // class owns the record data.
    return static_cast<PendrelHost::TraceDataSource*>(m_source.Get())->RecordData();
  }

  // The dots test passes -0.3 instead of the default 0.15.
  static COLORREF MinorColour(double amount = 0.15) { return AdjustBrightness(kGridColour, amount); }
  static COLORREF MajorColour(COLORREF minor = MinorColour()) {
    // The major step is the minor colour's saturation divided by 1.6, capped at 0.35, so it
    // follows whichever minor colour is given.
    return AdjustBrightness(kGridColour, std::min(HsvColour::FromColour(minor).saturation / 1.6, 0.35));
  }

  // Gives every drawer its units through SetUnits.
  TestPane pane;
  Quor::ComPtr<PendrelHost::AxisAdjuster> m_scale;
  Tarn::HeldReference<IUnknown> m_document;
  Quor::ComPtr<IPendrelTraceDataSource> m_source;
  Quor::ComPtr<IPendrelTraceDataView> m_view;
};

TEST_F(GraticuleDrawerTest, RowsAndTimeLinesInTheirPassColours) {
  const auto drawer = MakeGraticule();
  DrawingCanvas canvas(kGridWidth, kGridHeight, RGB(0, 0, 0));
  DrawAll(drawer.Get(), canvas);
  const COLORREF white = RGB(255, 255, 255);
  // Column 2 has no time line: the background, with the scale's rows.
  EXPECT_EQ(canvas.At(2, 10), white);
  EXPECT_EQ(canvas.At(2, 64), MajorColour());
  EXPECT_EQ(canvas.At(2, 128), MajorColour());
  EXPECT_EQ(canvas.At(2, 16), MinorColour());
  EXPECT_EQ(canvas.At(2, 240), MinorColour());
  // Expected: rows 0, 16, …, 240, sixteen rows, of which 0, 64, 128 and 192 are the labelled ones.
  std::vector<int> rows = canvas.MarkedRows(2, white);
  std::vector<int> expected;
  for (int y = 0; y < kGridHeight; y += 16) expected.push_back(y);
  EXPECT_EQ(rows, expected);
  // Time lines every 10 pixels from 5; every fifth is major.
  for (int x = 0; x < kGridWidth; ++x) {
    const bool line = x % 10 == 5;
    // For example x = 5 and 55 are major, 15 is minor and 10 is background.
    const COLORREF expectedAt10 = !line ? white : x % 50 == 5 ? MajorColour() : MinorColour();
    ASSERT_EQ(canvas.At(x, 10), expectedAt10) << x;
  }
  // Column 15 carries a time line, so none of its 256 rows stays white.
  EXPECT_EQ(canvas.MarkedRows(15, white).size(), std::size_t(kGridHeight));
}

TEST_F(GraticuleDrawerTest, TimeLinesFollowTheSpansPosition) {
  const auto drawer = MakeGraticule();
  DrawingCanvas canvas(kGridWidth, kGridHeight);
  // Data pixels 1003 to 1202 from client column 0: lines at pixels 5 mod 10, major at 5 mod 50.
  DrawSpan span = {1003, 1003 + kGridWidth, 1003, 0, 0, canvas.Rect()};
  span.timeGrid = kTimeGrid;
  // Origin equals first, so columns map to pixels 1003 onward.
  drawer->Draw(canvas.Dc(), &span, 0);
  EXPECT_EQ(canvas.At(2, 10), MajorColour());   // pixel 1005
  EXPECT_EQ(canvas.At(12, 10), MinorColour());  // pixel 1015
  EXPECT_EQ(canvas.At(52, 10), MajorColour());  // pixel 1055
  // Column 5 is pixel 1008, which lies between the lines.
  EXPECT_EQ(canvas.At(5, 10), RGB(255, 255, 255));
}

TEST_F(GraticuleDrawerTest, NoGridFillsTheLaneWithTheSystemsLightColour) {
  const auto drawer = MakeGraticule(kGraticuleNoGrid);
  DrawingCanvas canvas(kGridWidth, kGridHeight);
  DrawAll(drawer.Get(), canvas);
  // Neither column 15, a time line, nor column 100 has any row marked against the light colour.
  EXPECT_EQ(canvas.MarkedRows(15, GetSysColor(COLOR_3DLIGHT)).size(), 0u);
  EXPECT_EQ(canvas.MarkedRows(100, GetSysColor(COLOR_3DLIGHT)).size(), 0u);
  // A record the host shows without a grid, and a scale without ticks, look the same.
  RecordData().SetGridShown(0, 0, false);
  DrawingCanvas hidden(kGridWidth, kGridHeight);
  DrawAll(MakeGraticule().Get(), hidden);
  EXPECT_EQ(hidden.Pixels(), canvas.Pixels());
  // Restored first, so in the next case only the tickless time range differs.
  RecordData().SetGridShown(0, 0, true);
  const auto tickless = MakeGraticule();
  // The pane takes the place of an axis adjuster.
  tickless->SetTimeRange(1, 0, kGridScale, static_cast<IDrawerDataPane*>(&pane));
  DrawingCanvas withoutTicks(kGridWidth, kGridHeight);
  DrawAll(tickless.Get(), withoutTicks);
  EXPECT_EQ(withoutTicks.Pixels(), canvas.Pixels());
}

TEST_F(GraticuleDrawerTest, BitmapsFollowTheLaneHeight) {
  Quor::ComPtr<GraticuleDrawer> drawer(new GraticuleDrawer(0, 0, kGridColour, 0, 0, 0));
  // Top equals bottom: a zero-height lane gets no bitmaps, the 40-row lane below does.
  const RECT flat = {0, 10, kGridWidth, 10};
  drawer->SetExtent(1, &flat);
  EXPECT_FALSE(drawer->HasBitmaps());
  const RECT lane = {0, 10, kGridWidth, 50};
  drawer->SetExtent(1, &lane);
  EXPECT_TRUE(drawer->HasBitmaps());
}

TEST_F(GraticuleDrawerTest, DotsStandAtTheRowsOnTheTimeLines) {
  Quor::ComPtr<PendrelHost::ChannelDisplaySettings> settings(new PendrelHost::ChannelDisplaySettings);
  settings->Channel(0).gridStyle = kGridDots;
  settings->Channel(0).gridColour = kGridColour;
  const auto drawer = MakeGraticule();
  // Channel 0's display settings switch the grid to dots in kGridColour.
  drawer->UpdateFromChannel(static_cast<IPendrelChannelDisplaySettings*>(settings.Get()), nullptr, -1);
  drawer->SetTimeRange(1, 0, kGridScale, static_cast<IPendrelAxisAdjuster*>(m_scale.Get()));
  DrawingCanvas canvas(kGridWidth, kGridHeight);
  DrawAll(drawer.Get(), canvas);
  // Dots take the -0.3 step, and MajorColour(minor) derives the major dot colour from it.
  const COLORREF minor = MinorColour(-0.3);
  // No rows between the lines; dots at the minor rows on the lines.
  EXPECT_TRUE(canvas.MarkedRows(2).empty());
  std::vector<int> dots;
  // The twelve minor rows 16 to 240 without 64, 128 and 192; column 15 carries dots only there.
  for (int y = 16; y < kGridHeight; y += 16) {
    if (y % 64 != 0) dots.push_back(y);
  }
  EXPECT_EQ(canvas.MarkedRows(15), dots);
  EXPECT_EQ(canvas.At(15, 16), minor);
  // Column 55 is a major time line (55 mod 50 = 5), so its dot takes the major colour.
  EXPECT_EQ(canvas.At(55, 16), MajorColour(minor));
}

TEST_F(GraticuleDrawerTest, TheLatestRecordAndTheRangeOutsideTheScaleHaveTheirColours) {
  const auto drawer = MakeGraticule();
  // A record with no more data to come gets the latest-record background.
  drawer->SetChannel(0, VARIANT_FALSE);
  DrawingCanvas canvas(kGridWidth, kGridHeight);
  // An empty TimeGrid keeps time lines out of column 3.
  DrawAll(drawer.Get(), canvas, TimeGrid{});
  EXPECT_EQ(canvas.At(3, 10), kLatestRecordBackground);
  // More data to come: the pane's background.
  drawer->SetChannel(0, VARIANT_TRUE);
  DrawAll(drawer.Get(), canvas, TimeGrid{});
  EXPECT_EQ(canvas.At(3, 10), RGB(255, 255, 255));

  // A scale of -2 to 2 leaves rows above 64 and below 192 outside its range.
  const double narrow[2] = {-2.0, 2.0};
  // With row = (v - 4) × -32, the value 2 falls on row 64 and -2 on row 192.
  m_scale->SetRange(narrow);
  drawer->SetTimeRange(1, 0, kGridScale, static_cast<IPendrelAxisAdjuster*>(m_scale.Get()));
  DrawAll(drawer.Get(), canvas, TimeGrid{});
  EXPECT_EQ(canvas.At(3, 10), kOutOfRangeBackground);
  EXPECT_EQ(canvas.At(3, 63), kOutOfRangeBackground);
  EXPECT_EQ(canvas.At(3, 100), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(3, 193), kOutOfRangeBackground);
  EXPECT_EQ(canvas.At(3, 250), kOutOfRangeBackground);
}

TEST_F(GraticuleDrawerTest, AFarLevelClampsAndItsBandCoversTheLane) {
  const auto drawer = MakeGraticule(0, false);
  GraticuleLevels& levels = drawer->Levels();
  EXPECT_EQ(drawer->GetScaleLabels(), &levels);
  // 1e12 maps to (1e12 - 4) × -32, far above the lane; the rows are expected clamped to -16000.
  levels.level[0] = 1e12;
  levels.flags = kLevel1Set | kLevelLine1 | kLevelFillBelow;
  DrawingCanvas canvas(kGridWidth, kGridHeight);
  DrawAll(drawer.Get(), canvas, TimeGrid{});
  // Both row slots read -16000 although only level 1 is set.
  EXPECT_EQ(levels.rows[0], -16000);
  EXPECT_EQ(levels.rows[1], -16000);
  // No row of columns 7 or 190 is marked against the band colour, which the test name reads as the
  // fill-below band covering the whole lane.
  EXPECT_TRUE(canvas.MarkedRows(7, levels.beyondFirst).empty());
  EXPECT_TRUE(canvas.MarkedRows(190, levels.beyondFirst).empty());
}

TEST_F(GraticuleDrawerTest, TwoLevelsFillEveryBandWhicheverWayTheScaleRuns) {
  const COLORREF first = RGB(250, 10, 10), second = RGB(10, 10, 250);
  // Rows grow with the value here: level 1 at row 160, level -1 at row 96.
  const double rising[2] = {32.0, 4.0};
  const double falling[2] = {-32.0, -4.0};
  for (const double* scale : {rising, falling}) {
    SCOPED_TRACE(scale[0]);
    const auto drawer = MakeGraticule(0, false, scale);
    GraticuleLevels& levels = drawer->Levels();
    levels.level[0] = -1.0;
    levels.level[1] = 1.0;
    levels.beyondFirst = first;
    levels.beyondSecond = second;
    levels.flags = 0x7F;
    DrawingCanvas canvas(kGridWidth, kGridHeight);
    DrawAll(drawer.Get(), canvas, TimeGrid{});
    EXPECT_EQ(levels.rows[0], 96);
    EXPECT_EQ(levels.rows[1], 160);
    // The band beyond the upper value is above when values rise upwards, below otherwise.
    const bool upward = scale[0] < 0;
    EXPECT_EQ(canvas.At(3, 50), upward ? second : first);
    EXPECT_EQ(canvas.At(3, 95), upward ? second : first);
    EXPECT_EQ(canvas.At(3, 96), levels.lineColour[0]);
    EXPECT_EQ(canvas.At(3, 97), levels.between);
    EXPECT_EQ(canvas.At(3, 159), levels.between);
    EXPECT_EQ(canvas.At(3, 160), levels.lineColour[1]);
    EXPECT_EQ(canvas.At(3, 200), upward ? first : second);
  }
}

// The channel display messages an analysis sends to show its limits on a channel (lower limit
// on line 1, upper on line 2, shaded beyond each) or to hide them again.
class LimitMessages {
 public:
  static constexpr COLORREF kLine = RGB(20, 120, 40);
  static constexpr COLORREF kBeyondLower = RGB(250, 10, 10);
  static constexpr COLORREF kBeyondUpper = RGB(10, 10, 250);

  // Only a plain pointer is kept, so the document must stay open while messages are sent.
  explicit LimitMessages(IUnknown* document) : m_document(PendrelHost::AsDataDocument(document)) {}

  // Keeps a value message for each line, then shows both lines and keeps a band message carrying
  // both beyond colours.
  void Show(DWORD channel, double lower, double upper) {
    const Quor::String unit(u"mV"), none;
    for (const auto& [line, value] : {std::pair{1u, lower}, std::pair{2u, upper}}) {
      const PendrelLimitValueBlock block{
          kLimitValueKind, channel, line, value, unit.GetInterface(), none.GetInterface()};
      Keep(kChannelLimitValueMsg, block);
      // The block's unit and prefix interfaces are released once each message is kept.
      block.unit->Release();
      block.prefix->Release();
    }
    Lines(channel, 1);
    Keep(kChannelBandMsg,
         PendrelBandBlock{kBandKind, channel, 1, kBeyondLower, 0, 0, 1, kBeyondUpper});
  }
  // Both lines are turned off, and the band message carries zeros in every field after the
  // channel.
  void Hide(DWORD channel) {
    Lines(channel, 0);
    Keep(kChannelBandMsg, PendrelBandBlock{kBandKind, channel, 0, 0, 0, 0, 0, 0});
  }

 private:
  void Lines(DWORD channel, DWORD shown) {
    for (const DWORD line : {1u, 2u}) {
      Keep(kChannelLimitLineMsg,
           PendrelLimitLineBlock{kLimitLineKind, channel, line, shown, shown, kLine});
    }
  }
  template <class Block>
  void Keep(DWORD type, const Block& block) {
    // The message is built over the block's bytes, sizeof block of them.
    Tarn::HeldReference<IMessage> message(Tarn::NewHostMessage(type, 0, &block, sizeof block));
    // A refused message fails the test; an ASSERT in this void helper returns only from the
    // helper.
    ASSERT_TRUE(m_document->Properties().Keep(message.get()));
  }
  PendrelHost::DataDocument* m_document;
};

TEST_F(GraticuleDrawerTest, TheLimitsTheHostKeepsForTheLanesChannelAreDrawnAtTheirValues) {
  // Row = (value - 4) x -32: the upper limit 1.4 on row 83, the lower -0.7 on row 150.
  enum class Sent { ForThisChannel, ForAnotherChannel, ShownThenHidden };
  for (const Sent sent : {Sent::ForThisChannel, Sent::ForAnotherChannel, Sent::ShownThenHidden}) {
    // A span at the start and one 1003 pixels in, so the limits must not depend on the span's
    // position.
    for (const LONGLONG first : {LONGLONG(0), LONGLONG(1003)}) {
      SCOPED_TRACE(testing::Message() << int(sent) << " from pixel " << first);
      // The host document whose kept messages the lane reads.
      const Tarn::HeldReference<IUnknown> document =
          PendrelHost::OpenDocument(GraticuleRecording());
      LimitMessages messages(document.get());
      // -0.7 gives row 150.4 and 1.4 gives 83.2; the expected rows 150 and 83 hold whether these
      // are rounded or truncated.
      messages.Show(sent == Sent::ForAnotherChannel ? 3 : 0, -0.7, 1.4);
      if (sent == Sent::ShownThenHidden) messages.Hide(0);
      const auto drawer = MakeGraticule(0, false);
      // Never updated from the document, so it draws the reference image.
      const auto plain = MakeGraticule(0, false);
      // The drawer reads the limits from the kept messages; no channel settings are passed.
      EXPECT_EQ(drawer->UpdateFromChannel(nullptr, document.get(), -1), S_OK);
      DrawingCanvas canvas(kGridWidth, kGridHeight), expected(kGridWidth, kGridHeight);
      for (const auto& [graticule, target] :
           {std::pair{drawer.Get(), &canvas}, {plain.Get(), &expected}}) {
        DrawSpan span = {first, first + kGridWidth, first, 0, 0, target->Rect()};
        ASSERT_EQ(graticule->Draw(target->Dc(), &span, 0), S_OK);
      }
      if (sent != Sent::ForThisChannel) {
        // Limits for channel 3, or limits hidden again, leave the lane identical to the plain
        // graticule.
        EXPECT_EQ(canvas.Pixels(), expected.Pixels());
        continue;
      }
      // The first, a middle and the last column.
      for (const LONG x : {0, 117, kGridWidth - 1}) {
        EXPECT_EQ(canvas.At(x, 40), LimitMessages::kBeyondUpper);
        EXPECT_EQ(canvas.At(x, 82), LimitMessages::kBeyondUpper);
        EXPECT_EQ(canvas.At(x, 83), LimitMessages::kLine);
        // Between the two lines the pixels must match the plain graticule.
        EXPECT_EQ(canvas.At(x, 84), expected.At(x, 84));
        EXPECT_EQ(canvas.At(x, 149), expected.At(x, 149));
        EXPECT_EQ(canvas.At(x, 150), LimitMessages::kLine);
        EXPECT_EQ(canvas.At(x, 151), LimitMessages::kBeyondLower);
        EXPECT_EQ(canvas.At(x, kGridHeight - 1), LimitMessages::kBeyondLower);
      }
    }
  }
}

TEST_F(GraticuleDrawerTest, ARecordStartIsMarked) {
  const auto drawer = MakeGraticule(0, false);
  DrawingCanvas canvas(kGridWidth, kGridHeight);
  // The record starts at client column 50: a start line two pixels wide three to its left.
  DrawAll(drawer.Get(), canvas, TimeGrid{}, -50);
  const COLORREF black = RGB(0, 0, 0);
  // With the record starting at column 50, the line occupies columns 47 and 48.
  EXPECT_EQ(canvas.At(47, 10), black);
  EXPECT_EQ(canvas.At(48, 10), black);
  EXPECT_NE(canvas.At(46, 10), black);
  EXPECT_NE(canvas.At(49, 10), black);
  // Rows 1 and 254 stay clear, so the line stops short of the lane's top and bottom.
  EXPECT_NE(canvas.At(47, 1), black);
  EXPECT_NE(canvas.At(47, kGridHeight - 2), black);
  // The paint may ask for none.
  DrawingCanvas plain(kGridWidth, kGridHeight);
  DrawAll(drawer.Get(), plain, TimeGrid{}, -50, kDrawNoRecordStartLine);
  EXPECT_TRUE(plain.MarkedRows(47).empty());

  // A flagged channel of a lane with a pane value is marked instead, one pixel two to the left
  // (the lane's grid now follows the host's value labels).
  RecordData().SetChannelFlagged(0, 0, true);
  drawer->SetOwner(3);
  DrawingCanvas flagged(kGridWidth, kGridHeight);
  DrawAll(drawer.Get(), flagged, TimeGrid{}, -50);
  // Column 48 is black in all 256 rows, while columns 47 and 49 have none.
  EXPECT_EQ(flagged.RowsOf(48, black).size(), std::size_t(kGridHeight));
  EXPECT_TRUE(flagged.RowsOf(47, black).empty());
  EXPECT_TRUE(flagged.RowsOf(49, black).empty());
}

TEST_F(GraticuleDrawerTest, CopiesKeepTheSettingsAndMayDrawLines) {
  const auto drawer = MakeGraticule(kGraticuleNoRows);
  IPendrelRecordDrawer* copy = nullptr;
  // Cloning with no output pointer still returns S_OK.
  EXPECT_EQ(drawer->Clone(0, nullptr), S_OK);
  ASSERT_EQ(drawer->Clone(kCloneAsMetafileGraticule, &copy), S_OK);
  Quor::ComPtr<IPendrelRecordDrawer> held;
  // held takes over the clone, so it is released when the test ends.
  held.Attach(copy);
  auto* lines = static_cast<GraticuleDrawer*>(copy);
  // The copy keeps kGraticuleNoRows and adds kGraticuleMetafile.
  EXPECT_EQ(lines->Options(), kGraticuleNoRows | kGraticuleMetafile);
  EXPECT_EQ(lines->GridColour(), kGridColour);
  EXPECT_FALSE(lines->HasBitmaps());
}

// The hatch alone, drawn over a lane's columns at a data position.
std::vector<COLORREF> GraticuleHatchReference(LONG width, LONG height, LONGLONG position) {
  DrawPreTriggerBackground hatch;
  // Built for the lane height without a pane, then drawn from column 0 at data position
  // `position`.
  hatch.Build(nullptr, height);
  DrawingCanvas surface(width, height);
  hatch.Draw(surface.Dc(), position, 0, width);
  return surface.Pixels();
}

TEST_F(GraticuleDrawerTest, ThePreTriggerHatchLiesInTheLaneOfTheRecordBeingSampled) {
  // With no grid, lane pixels are either the light background or the hatch.
  Quor::ComPtr<GraticuleDrawer> drawer(new GraticuleDrawer(0, kGraticuleNoGrid, kGridColour, 0, 0, 0));
  drawer->SetUnits(&pane);
  drawer->Attach(0, m_view.Get());
  const LONG top = 30;
  const auto draw = [&](DrawingCanvas& canvas, LONG height, LONG record, LONGLONG position) {
    const RECT lane = {0, top, kGridWidth, top + height};
    drawer->SetExtent(1, &lane);
    // Origin 0; `record` picks the record being drawn, checked against the sampled record set by
    // SetChannel.
    DrawSpan span = {position, position + kGridWidth, 0, record, 0, canvas.Rect()};
    EXPECT_EQ(drawer->Draw(canvas.Dc(), &span, 0), S_OK);
  };
  const auto hatched = [](const DrawingCanvas& canvas) {
    std::size_t count = 0;
    for (COLORREF pixel : canvas.Pixels()) count += pixel == kPreTriggerColour;
    return count;
  };
  // Bit 31 of the sampled record asks for the hatch; without a prepared background there is none.
  drawer->SetChannel(0x80000000, VARIANT_FALSE);
  // A black canvas shows any pixel painted outside the lane.
  DrawingCanvas unprepared(kGridWidth, 100, RGB(0, 0, 0));
  draw(unprepared, 50, 0, 1007);
  EXPECT_EQ(hatched(unprepared), 0u);

  EXPECT_EQ(drawer->PrepareBackground(&pane), S_OK);
  // A taller lane rebuilds the hatch for its height.
  for (const LONG height : {50, 70}) {
    SCOPED_TRACE(height);
    DrawingCanvas canvas(kGridWidth, 120, RGB(0, 0, 0));
    draw(canvas, height, 0, 1007);
    // Built at the same height and position, so the hatch must line up with the lane's top row,
    // 30.
    const std::vector<COLORREF> reference = GraticuleHatchReference(kGridWidth, height, 1007);
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < kGridWidth; ++x) {
        const bool inLane = y >= top && y < top + height;
        // Rows outside 30 to 30 + height must keep the canvas black.
        const COLORREF expected = !inLane ? RGB(0, 0, 0)
                                  : reference[std::size_t((y - top) * kGridWidth + x)] == kPreTriggerColour
                                      ? kPreTriggerColour
                                      : GetSysColor(COLOR_3DLIGHT);
        ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
      }
    }
  }
  // Another record, or a sampled record without the bit, shows no hatch.
  DrawingCanvas older(kGridWidth, 100);
  // Record 1 is not the sampled record.
  draw(older, 50, 1, 1007);
  EXPECT_EQ(hatched(older), 0u);
  drawer->SetChannel(0, VARIANT_FALSE);
  DrawingCanvas plain(kGridWidth, 100);
  draw(plain, 50, 0, 1007);
  EXPECT_EQ(hatched(plain), 0u);
}

}  // namespace

namespace {

// A pane that prints at 10 pixels per millimetre.
class GraticulePrintingPane final : public TestPane {
 public:
  // The DC is ignored; 10 pixels per millimetre on both axes turns 0.3 mm and 0.2 mm strokes into
  // whole pixels.
  HRESULT GetResolutionX(DWORD, HDC, double* resolution) override {
    *resolution = 10.0;
    return S_OK;
  }
  HRESULT GetResolutionY(DWORD, HDC, double* resolution) override {
    *resolution = 10.0;
    return S_OK;
  }
};

std::string GraticuleCommandOutput(const std::string& command) {
  std::string output;
  // Runs the command through the shell and reads its standard output in chunks of at most 255
  // characters.
  std::FILE* pipe = popen(command.c_str(), "r");
  // An empty result doubles as "not found" for the `command -v` checks.
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

TEST_F(GraticuleDrawerTest, TheMetafileGridHasOneLinePerGridLine) {
  if (GraticuleCommandOutput("command -v emf2svg-conv").empty() || GraticuleCommandOutput("command -v xmllint").empty()) {
    GTEST_SKIP() << "emf2svg-conv (emf2svg) and xmllint (libxml2-utils) are not installed";
  }
  GraticulePrintingPane printing;
  IPendrelRecordDrawer* copy = nullptr;
  ASSERT_EQ(MakeGraticule()->Clone(kCloneAsMetafileGraticule, &copy), S_OK);
  Quor::ComPtr<IPendrelRecordDrawer> lines;
  lines.Attach(copy);
  lines->SetUnits(&printing);
  const RECT lane = {0, 0, kGridWidth, kGridHeight};
  lines->SetExtent(1, &lane);
  lines->SetTimeRange(1, 0, kGridScale, static_cast<IPendrelAxisAdjuster*>(m_scale.Get()));

  const std::string emf = testing::TempDir() + "graticule.emf";
  const std::string svg = testing::TempDir() + "graticule.svg";
  const std::u16string path(emf.begin(), emf.end());
  // Win32 frames are in hundredths of a millimetre: 5000 by 6400, i.e. 50 by 64 mm, at 4 lane
  // pixels per millimetre.
  const RECT frame = {0, 0, kGridWidth * 100 / 4, kGridHeight * 100 / 4};
  // A null reference DC makes the metafile use the display as its reference device.
  const HDC dc = CreateEnhMetaFileW(nullptr, reinterpret_cast<LPCWSTR>(path.c_str()), &frame, nullptr);
  ASSERT_NE(dc, nullptr);
  DrawSpan span = {0, kGridWidth, 0, 0, 0, lane};
  span.timeGrid = kTimeGrid;
  EXPECT_EQ(lines->Draw(dc, &span, 0), S_OK);
  // Closing writes the file to disk; deleting frees only the handle.
  DeleteEnhMetaFile(CloseEnhMetaFile(dc));
  // The conversion's result is not checked; a missing SVG shows up in the counts below.
  GraticuleCommandOutput("emf2svg-conv -i '" + emf + "' -o '" + svg + "'");

  // 0.3 mm at 10 pixels per millimetre is 3 pixels, 0.2 mm 2.
  const auto count = [&](int width) {
    // local-name() matches the paths regardless of the SVG namespace.
    const std::string xpath = "count(//*[local-name()='path' and contains(@stroke-width, '" +
                              std::to_string(width) + "')])";
    return GraticuleCommandOutput("xmllint --xpath \"" + xpath + "\" '" + svg + "'");
  };
  // Rows: 4 major, 12 minor. Time lines every 10 pixels from 5: the minor pass draws all 20,
  // the major pass every fifth over them.
  EXPECT_EQ(count(3), "8\n");
  // 12 minor rows plus all 20 time lines from the minor pass.
  EXPECT_EQ(count(2), "32\n");
}

}  // namespace
