// Rectangle zoom with its undo and redo, the legend and text regions under a person's pointer
// and keys, in the real browser. Positions come from fixed scale ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "host/browser/browser_input.h"
#include "plotengine/tests/browser/plot_call_reading.h"
#include "plotengine/tests/browser/plot_script_fixture.h"

namespace Quor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// With margins of 10 and the default 75-pixel scales on the 640 by 480 page, the data area is 555
// by 395 pixels from (75, 10). For example, Px(25) = 75 + 0.25 * 555 = 213.75 and Py(75) = 10 + 25
// / 100 * 395 = 108.75.
const PlotGeometry kRegionPlot = PlotGeometry::ForMargins(10, 10).WithRange(0, 100, 0, 100);
// The markup's scale ends match kRegionPlot's range. The trailing ", " lets each test append its
// own regions after it.
const char kScales[] =
    "topmargin: 10, rightmargin: 10, xscalemin: 0, xscalemax: 100, yscalemin: 0, yscalemax: 100, "
    "tplot: {id: 'line', ydata: 'flat' [0:1:end], xdata: [0:1:end], colour: #ff0000ff}, ";

class RegionGestures : public PlotScriptsInBrowser {
 protected:
  void SetUp() override {
    PlotScriptsInBrowser::SetUp();
    if (IsSkipped()) return;
    LoadPlotPage();
    // The markup reads the series 'flat': 101 values, all 50, so the line runs level across the
    // middle of the plot.
    proxy->SetSeries("flat", std::vector<double>(101, 50));
  }
  void Show(const std::string& extra) {
    SetMarkup(kScales + extra);
    // Drops what loading the markup told the native side, so later reads see only what the
    // gestures caused.
    TakeNotices();
  }
  // The notices, each read.
  std::vector<LoggedCall> Notices() {
    std::vector<LoggedCall> calls;
    for (const std::string& call : TakeNotices()) calls.push_back(ReadCall(call));
    return calls;
  }
  // A zoom step's four notices: the zoom state, the zoomed ranges, and the two scales' ranges.
  void ExpectZoomStep(const std::string& undo, const std::string& redo, const std::vector<double>& ranges) {
    const std::vector<LoggedCall> calls = Notices();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "SetZoomState");
    EXPECT_THAT(calls[0].args, ElementsAre("zoom", undo, redo));
    EXPECT_EQ(calls[1].method, "ZoomLevelChanged");
    EXPECT_EQ(calls[1].args[0], "zoom");
    // Allows half a vertical pixel in data units, 100 / 395 / 2 ≈ 0.127, which covers rounding
    // positions to whole pixels on both axes because a horizontal pixel is smaller.
    const double half = 100 / kRegionPlot.height / 2;
    EXPECT_TRUE(NumbersNear(ReadNumbers(calls[1].args[1]), ranges, half));
    EXPECT_EQ(calls[2].method, "XScalingChanged");
    // Each scale notice carries that scale's two ends followed by a 0.
    EXPECT_TRUE(NumbersNear(ReadNumbers(calls[2].args[1]), {ranges[0], ranges[1], 0}, half));
    EXPECT_EQ(calls[3].method, "YScalingChanged");
    EXPECT_TRUE(NumbersNear(ReadNumbers(calls[3].args[1]), {ranges[2], ranges[3], 0}, half));
  }
};

TEST_F(RegionGestures, ARectangleZoomsOnlyWhenTheNativeSideAllowsItAndUndoesAndRedoes) {
  struct Case {
    bool enabled;
    const char* text;
    bool zooms;
  };
  // Each case pairs the native side's zoom answer (a flag and a text) with whether a drag should
  // zoom. "YES" zooms even when the flag is false, and "no" blocks it even when the flag is true.
  for (const Case& c : std::vector<Case>{{true, "", true}, {false, "YES", true}, {false, "", false},
                                         {true, "no", false}}) {
    SCOPED_TRACE(std::string(c.enabled ? "true" : "false") + " '" + c.text + "'");
    proxy->SetZoomEnabledAnswer(c.enabled, c.text);
    Show("");
    // Drags from data (25, 75) to (75, 25), the rectangle's top-left to bottom-right corner.
    Drag(kRegionPlot.Px(25), kRegionPlot.Py(75), kRegionPlot.Px(75), kRegionPlot.Py(25));
    // The rectangle the page saw, in whole pixels.
    const double x0 = std::round(kRegionPlot.Px(25)),
                 x1 = x0 + std::round(kRegionPlot.Px(75) - kRegionPlot.Px(25));
    const double y0 = std::round(kRegionPlot.Py(75)),
                 y1 = y0 + std::round(kRegionPlot.Py(25) - kRegionPlot.Py(75));
    // Expects the ranges in the order xmin, xmax, ymin, ymax, with y flipped because page y grows
    // downward. For example, x becomes (214 - 75) / 555 * 100 ≈ 25.05 and ymin becomes 100 - 297 /
    // 395 * 100 ≈ 24.81.
    const std::vector<double> zoomed = {(x0 - kRegionPlot.left) / kRegionPlot.width * 100,
                                        (x1 - kRegionPlot.left) / kRegionPlot.width * 100,
                                        100 - (y1 - kRegionPlot.top) / kRegionPlot.height * 100,
                                        100 - (y0 - kRegionPlot.top) / kRegionPlot.height * 100};
    // Without zoom, neither the drag nor Ctrl+Z may tell the native side anything.
    if (!c.zooms) {
      EXPECT_THAT(TakeNotices(), IsEmpty());
      Key("z", PendrelBrowser::kCtrlKey);
      EXPECT_THAT(TakeNotices(), IsEmpty());
      continue;
    }
    // After the zoom only undo is possible. Ctrl+Z returns to the full range with only redo
    // possible, and Ctrl+Y restores the zoom.
    ExpectZoomStep("true", "false", zoomed);
    Key("z", PendrelBrowser::kCtrlKey);
    ExpectZoomStep("false", "true", {0, 100, 0, 100});
    Key("y", PendrelBrowser::kCtrlKey);
    ExpectZoomStep("true", "false", zoomed);
    // Nothing left to redo.
    Key("y", PendrelBrowser::kCtrlKey);
    EXPECT_THAT(TakeNotices(), IsEmpty());
  }
}

TEST_F(RegionGestures, TheLegendSitsWhereItsSettingsSayAndReportsWhereItWasDragged) {
  Show("tplot: {id: 'wave', equation: 'sin(t)', ydata: 'flat' [0:1:end], colour: #0000ffff}, "
       "legend: {id: 'key', background: #00ff00ff, x_percent: 0.5, y_percent: 0.25}");
  // The settings place the legend's top-left corner at fractions of the data area, rounded to
  // whole pixels: 75 + round(277.5) = 353 and 10 + round(98.75) = 109.
  const double left = kRegionPlot.left + std::round(0.5 * kRegionPlot.width),
               top = kRegionPlot.top + std::round(0.25 * kRegionPlot.height);
  const Rgb background{0, 255, 0};
  // Two and a half pixels inside the corner shows the legend's green, and the same distance
  // outside does not.
  EXPECT_EQ(Probe(left + 2.5, top + 2.5), background);
  EXPECT_NE(Probe(left - 2.5, top - 2.5), background);
  // Grabs the legend 5 pixels inside its corner and moves it 55 pixels right and 40 up.
  Drag(left + 5, top + 5, left + 5 + 55, top + 5 - 40);
  const std::vector<LoggedCall> calls = Notices();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "RegionPosChanged");
  ASSERT_EQ(calls[0].args.size(), 3u);
  EXPECT_EQ(calls[0].args[0], "key");
  // The new position comes back as fractions of the data area, within half a pixel. Moving up
  // lowers y: 0.25 - 40 / 395 ≈ 0.149.
  EXPECT_NEAR(std::stod(calls[0].args[1]), 0.5 + 55 / kRegionPlot.width, 0.5 / kRegionPlot.width);
  EXPECT_NEAR(std::stod(calls[0].args[2]), 0.25 - 40 / kRegionPlot.height,
              0.5 / kRegionPlot.height);
}

TEST_F(RegionGestures, TheLegendShowsATimeplotsEquationAsTheNativeSideWritesIt) {
  // Empties the proxy's log first, so only calls caused by this markup are counted.
  proxy->TakeCalls();
  SetMarkup(std::string(kScales) +
            "tplot: {id: 'wave', equation: 'sin(t)', ydata: 'flat' [0:1:end], colour: #0000ffff}, "
            "legend: {}");
  std::vector<std::string> equations;
  for (const std::string& call : proxy->TakeCalls()) {
    if (call.rfind("RequestEquation(", 0) == 0) equations.push_back(call);
  }
  EXPECT_THAT(equations, ElementsAre("RequestEquation(sin(t))"));
  // Reads the legend's row texts joined by ';': the 'line' plot's row, then the wave's equation
  // row.
  EXPECT_EQ(Ask("var p = etch.get_plot('local').plotters, l = $.grep(p, function (x) { return x.names[0] === 'legend'; })[0];"
                "test.report('rows ' + $.map(l.rows(), function (r) { return r.text; }).join(';'));",
                "rows "),
            "line;y = sin(t)");
}

TEST_F(RegionGestures, ATextRegionMovesAndItsEditArrivesIntactOnceOrNotAtAll) {
  Show("text_region: {id: 'note', text: 'Hello', x_percent: 0.5, y_percent: 0.5}");
  // The text region sits at the centre of the data area: (352.5, 207.5).
  double cx = kRegionPlot.left + 0.5 * kRegionPlot.width,
         cy = kRegionPlot.top + 0.5 * kRegionPlot.height;
  Drag(cx, cy, cx + 55, cy + 40);
  std::vector<LoggedCall> calls = Notices();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "RegionPosChanged");
  EXPECT_EQ(calls[0].args[0], "note");
  EXPECT_NEAR(std::stod(calls[0].args[1]), 0.5 + 55 / kRegionPlot.width, 0.5 / kRegionPlot.width);
  EXPECT_NEAR(std::stod(calls[0].args[2]), 0.5 + 40 / kRegionPlot.height, 0.5 / kRegionPlot.height);
  // Follows the region, so that each double-click below lands on it.
  cx += 55, cy += 40;

  // The text mixes quotes, an ampersand, a closing script tag and non-ASCII bytes, all of which
  // must reach the notice unaltered.
  const std::string edited = "Say \"hi\" & 'bye' </script> \xc3\xbcn\xc3\xaf \xe6\x9d\xb1";
  struct Case {
    const char* what;
    std::string typed;  // empty: nothing typed
    const char* key;    // empty: ended by a press elsewhere
    std::vector<std::string> notices;
  };
  // Enter and leaving the editor commit a changed text, Escape drops it, and an untouched text
  // sends nothing.
  for (const Case& c : std::vector<Case>{
           {"Enter commits", edited, "Enter", {"RegionTextChanged(note|" + edited + ")"}},
           {"Escape cancels", "other", "Escape", {}},
           {"an unchanged text", "", "Enter", {}},
           {"leaving the editor commits", "left", "", {"RegionTextChanged(note|left)"}}}) {
    SCOPED_TRACE(c.what);
    DoubleClick(cx, cy);
    // The double-click must open exactly one editor.
    ASSERT_EQ(Ask("test.report('editing ' + $('.etch_text_editor').length);", "editing "), "1");
    if (!c.typed.empty()) Type(c.typed);
    if (*c.key) {
      Key(c.key);
    } else {
      // An empty key means the edit ends with a click at data (10, 10), away from the region.
      Click(kRegionPlot.Px(10), kRegionPlot.Py(10));
    }
    EXPECT_EQ(Ask("test.report('editing ' + $('.etch_text_editor').length);", "editing "), "0");
    // A commit sends "RegionTextChanged(id|text)" exactly once; the other cases send nothing.
    EXPECT_EQ(TakeNotices(), c.notices);
  }
}

}  // namespace
}  // namespace Quor
