/*
 * Implements the fixture that shows analysis views in the host's browser and reads their pages
 * back. SetUp installs a plot factory that wraps each new plot in a LoggedEtchPlot and remembers
 * it in `made`. Adopt pairs that plot with its view and a script reporter, loads the colour helper
 * and waits for the first paint. Page queries go through Ask, which runs a script and makes round
 * trips until the reporter returns a report with the wanted prefix. Pointer input ends with a
 * round trip, and TearDown settles the pages, checks their errors, then closes the views.
 */
#include "views/tests/browser/plot_views_in_browser.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>

#include "host/browser/browser_input.h"
#include "host/browser/browser_launch.h"
#include "host/browser/browser_settings.h"
#include "host/recording/synthetic_ecg.h"
#include "views/plots/plot_view_classes.h"
#include "views/plots/poincare_view_class.h"
#include "views/plots/tachogram_view_class.h"

namespace ViewsTest {

namespace {

// The page's helper: the colour of its canvases composed over the white page, in z order, at
// each pixel within a radius of a point; the one nearest a wanted colour.
constexpr char kNearestColourScript[] = R"JS(
if (!window.__nearest_colour) window.__nearest_colour = function (x, y, radius, want) {
  var layers = Array.prototype.slice.call(document.getElementsByTagName('canvas'))
      .map(function (c, i) { return {c: c, z: Number(getComputedStyle(c).zIndex) || 0, i: i}; })
      .sort(function (a, b) { return a.z - b.z || a.i - b.i; });
  function at(px, py) {
    var rgb = [255, 255, 255];
    layers.forEach(function (layer) {
      var r = layer.c.getBoundingClientRect();
      if (px < r.left || py < r.top || px >= r.right || py >= r.bottom) return;
      var d = layer.c.getContext('2d').getImageData(Math.floor(px - r.left),
                                                    Math.floor(py - r.top), 1, 1).data;
      var a = d[3] / 255;
      for (var k = 0; k < 3; ++k) rgb[k] = Math.round(d[k] * a + rgb[k] * (1 - a));
    });
    return rgb;
  }
  function distance(c) {
    return Math.pow(c[0] - want[0], 2) + Math.pow(c[1] - want[1], 2) + Math.pow(c[2] - want[2], 2);
  }
  var best = at(x, y);
  for (var dx = -radius; dx <= radius; ++dx) {
    for (var dy = -radius; dy <= radius; ++dy) {
      var seen = at(x + dx, y + dy);
      if (distance(seen) < distance(best)) best = seen;
    }
  }
  return best.join(',');
};
)JS";

// Reads the number after `key:` in the markup, or `fallback` when the key is absent. The key must
// follow the start, a space, a comma or a brace, so a longer key that only ends in `key` does not
// match. For example, "{ yscalewidth: 60, ...}" gives 60 for "yscalewidth".
double MarkupNumber(const std::string& markup, const std::string& key, double fallback) {
  std::smatch match;
  if (!std::regex_search(markup, match, std::regex("(^|[ ,{])" + key + ": *([-0-9.e]+)"))) {
    return fallback;
  }
  // Group 1 is the delimiter before the key, and group 2 is the number.
  return std::stod(match[2]);
}

}  // namespace

// ---- LoggedEtchPlot ----

bool LoggedEtchPlot::SetMarkup(const Quor::String& markup) {
  // Each call is logged before it is forwarded, so the entry is there whatever the plot returns.
  m_log.push_back("SetMarkup");
  return m_plot.SetMarkup(markup);
}

void LoggedEtchPlot::PlotterDataChanged(const Quor::String& plotterId, DWORD n) {
  // The count is written in decimal, as in "PlotterDataChanged(rr, 12)".
  m_log.push_back("PlotterDataChanged(" + plotterId.ToUtf8String() + ", " + std::to_string(n) +
                  ")");
  m_plot.PlotterDataChanged(plotterId, n);
}

IUnknown* LoggedEtchPlot::Copy() {
  m_log.push_back("Copy");
  return m_plot.Copy();
}

IUnknown* LoggedEtchPlot::Print(const Quor::String& title) {
  m_log.push_back("Print(" + title.ToUtf8String() + ")");
  return m_plot.Print(title);
}

// ---- PlotViewsInBrowser ----

void PlotViewsInBrowser::SetUp() {
  ViewHost::SetUp();
  // With no browser binary the test is skipped. TearDown still runs, with no shown views, and the
  // IsSkipped guard keeps it from checking page errors.
  if (PendrelBrowser::BrowserBinary().empty()) {
    GTEST_SKIP() << "no browser: install chromium-headless-shell or name one in PENDREL_BROWSER";
  }
  PendrelBrowser::RegisterBrowserClass();
  // A loaded machine (every test running at once) can take seconds to answer a page call.
  PendrelBrowser::SetBrowserTimeout(20'000);
  // Drops errors left by earlier tests, since one browser process serves them all; only this
  // test's errors reach TearDown's check.
  PendrelBrowser::TakePageErrors();
  // The view owns the plot through the returned unique_ptr, so `made` is only borrowed. Show
  // clears `made` before opening a view, so Adopt can tell whether that view made a plot.
  Rhyth::SetViewPlotFactory([this](IUnknown* hostDocument) {
    auto plot = std::make_unique<LoggedEtchPlot>(hostDocument);
    made = plot.get();
    return std::unique_ptr<Rhyth::ViewPlot>(std::move(plot));
  });
}

void PlotViewsInBrowser::TearDown() {
  // Settle every page, so that each error it raised has been collected.
  for (ShownView& shown : shownViews) Run(shown, "0");
  // The page errors are checked before any view closes, so errors raised while settling are
  // counted too.
  if (!IsSkipped()) {
    EXPECT_THAT(PendrelBrowser::TakePageErrors(), ::testing::ElementsAre());
  }
  for (ShownView& shown : shownViews) {
    CloseView(shown.wrapper);
    // Releases the one reference Adopt took.
    shown.reporter->Release();
  }
  shownViews.clear();
  ViewHost::TearDown();
}

// Each record comes from its own seeded synthetic ECG: 20 s from 0 s, then 16 s from 40 s, which
// leaves a 20 s gap between them. Only the first heart's channel is added, so both records fill
// that one channel with the synthetic channel 0 of record 0.
PendrelHost::Recording TwoHearts() {
  PendrelHost::Recording two(kTwoHeartsRate);
  const struct {
    double start, seconds, beatsPerMinute;
    uint64_t seed;
  } records[] = {{0, 20, 60, 1}, {40, 16, 75, 2}};
  for (std::size_t record = 0; record < 2; ++record) {
    PendrelHost::SyntheticEcgSettings settings;
    settings.sampleRate = kTwoHeartsRate;
    settings.duration = records[record].seconds;
    settings.meanHeartRate = records[record].beatsPerMinute;
    settings.heartRateStd = 3;
    settings.seed = records[record].seed;
    const PendrelHost::Recording heart = PendrelHost::MakeSyntheticEcg(settings).recording;
    if (record == 0) two.AddChannel(heart.Channel(0));
    two.AddRecord(records[record].start);
    two.AppendSamples(record, std::vector<std::span<const float>>{heart.Samples(0, 0)});
    two.CloseRecord(record);
  }
  return two;
}

void PlotViewsInBrowser::OpenTwoRecords() {
  Open(TwoHearts());
  AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
  // The faster heart's beats are normal too.
  Settings().classifier.rrLow = 0.6;
  // The analysis runs after the classifier limit is changed, so it uses the new limit.
  Analyse();
}

void PlotViewsInBrowser::Adopt(IDocView2* wrapper, Rhyth::RhythViewBase* view) {
  // An ASSERT here returns from Adopt alone, and Show then returns the view anyway.
  ASSERT_NE(made, nullptr) << "the view made no plot window";
  ASSERT_NE(made->Browser(), nullptr);
  ShownView shown{wrapper, view, made, new Quor::Reporter};
  // This is the single reference ShownView holds, and TearDown releases it.
  shown.reporter->AddRef();
  // The view is stored before the steps that can fail, so TearDown still closes it and releases
  // its reporter.
  shownViews.push_back(shown);
  ASSERT_EQ(made->Browser()->RegisterScriptObject(shown.reporter), S_OK);
  // The helper script defines `__nearest_colour` only if the page lacks it.
  ASSERT_TRUE(Run(shownViews.back(), kNearestColourScript));
  WaitForPaint(shownViews.back());
  // Clears the log so a test sees only the calls made after the first paint.
  made->TakeLog();
}

void PlotViewsInBrowser::ShowAll(PendrelHost::ViewFrameSize frame) {
  Show<Rhyth::TachogramView>(frame);
  Show<Rhyth::SpectrumView>(frame);
  Show<Rhyth::RRHistogramView>(frame);
  Show<Rhyth::DeltaRRHistogramView>(frame);
  Show<Rhyth::ClassifierView>(frame);
  Show<Rhyth::PoincareView>(frame);
}

ShownView& PlotViewsInBrowser::Shown(Rhyth::RhythViewBase& view) {
  for (ShownView& shown : shownViews) {
    if (shown.view == &view) return shown;
  }
  throw std::logic_error("not a shown view");
}

bool PlotViewsInBrowser::Run(ShownView& shown, const std::string& script) {
  // The script string's interface is released once the call returns. Only S_OK counts as success.
  IQuorString* text = Quor::String::FromUtf8(script).GetInterface();
  const HRESULT hr = shown.plot->Browser()->ExecuteScript(text);
  text->Release();
  return hr == S_OK;
}

std::string PlotViewsInBrowser::Ask(ShownView& shown, const std::string& script,
                                    const std::string& prefix) {
  // A refused script fails the test and yields an empty answer.
  if (!Run(shown, script)) {
    ADD_FAILURE() << "the page refused " << script;
    return {};
  }
  // Each round trip lets the page's timers run; it answers when it is free.
  for (int round = 0; round < 100000; ++round) {
    // Take drains the reports, so any report without the prefix is dropped.
    for (const std::string& report : shown.reporter->Take()) {
      if (report.rfind(prefix, 0) == 0) return report.substr(prefix.size());
    }
    // The page refusing even the no-op "0" ends the wait early.
    if (!Run(shown, "0")) break;
  }
  ADD_FAILURE() << "no report " << prefix << " after " << script;
  return {};
}

void PlotViewsInBrowser::WaitForPaint(ShownView& shown) {
  // Polls every 10 ms until the plot and its scales exist, then reports once `when_painted`
  // resolves.
  Ask(shown,
      "(function wait() {"
      " var plot = window.etch && etch.get_plot('local');"
      " if (!plot || !plot.scales) { setTimeout(wait, 10); return; }"
      " plot.when_painted().done(function () { test.report('painted'); });"
      "})();",
      "painted");
}

void PlotViewsInBrowser::Resize(ShownView& shown, PendrelHost::ViewFrameSize frame) {
  // The script polls until the window reports exactly the new width and height before it forces a
  // repaint.
  Hosted(shown.wrapper).Resize(frame);
  // The page looks at its size now rather than at its next check.
  Ask(shown,
      "(function wait() {"
      " if (window.innerWidth !== " + std::to_string(frame.width) + " ||"
      "     window.innerHeight !== " + std::to_string(frame.height) + ") {"
      "   setTimeout(wait, 10); return; }"
      " etch.get_plot('local').repaint_if_resized();"
      " test.report('resized');"
      "})();",
      "resized");
  WaitForPaint(shown);
}

double PlotViewsInBrowser::Number(ShownView& shown, const std::string& expression) {
  WaitForPaint(shown);
  // Waits for the paint first, so the value reflects what is drawn.
  return std::stod(Ask(shown, "test.report('number ' + (" + expression + "));", "number "));
}

std::vector<double> PlotViewsInBrowser::PlotterValues(ShownView& shown, const std::string& plotId,
                                                      const std::string& axis, int count) {
  WaitForPaint(shown);
  // `plotId` and `axis` go into the script as quoted strings. With no such plotter or role, the
  // loop never runs and the report is empty, which gives an empty vector. At most `count` values
  // are read.
  const std::string answer =
      Ask(shown,
          "var p = $.grep(etch.get_plot('local').plotters, function (x) { return x.id === '" +
              plotId + "'; })[0], d = p && p.values['" + axis +
              "'], out = [];"
              "for (var i = 0; d && i < Math.min(d.count(), " +
              std::to_string(count) +
              "); ++i) out.push(d.value(i));"
              "test.report('values ' + out.join(' '));",
          "values ");
  std::istringstream in(answer);
  std::vector<double> values;
  // A value the page holds as not a number (nothing drawn there) reads NaN.
  for (std::string word; in >> word;) {
    values.push_back(word == "NaN" ? std::numeric_limits<double>::quiet_NaN() : std::stod(word));
  }
  return values;
}

DataArea PlotViewsInBrowser::AreaOf(ShownView& shown) {
  WaitForPaint(shown);
  // When a key is absent, its fallback margin is used. For example, a 400x300 page with no margin
  // keys gives left 75, top 3, width 400-75-3=322 and height 300-3-75=222.
  const std::string markup = shown.plot->Window().Markup().ToUtf8String();
  const double width = Number(shown, "window.innerWidth");
  const double height = Number(shown, "window.innerHeight");
  DataArea area;
  area.left = MarkupNumber(markup, "yscalewidth", 75);
  area.top = MarkupNumber(markup, "topmargin", 3);
  area.width = width - area.left - MarkupNumber(markup, "rightmargin", 3);
  area.height = height - area.top - MarkupNumber(markup, "xscaleheight", 75);
  // The ranges the scales show: the plot's stored ones, which need not be the full ranges, as
  // the scales map them (the wider of two scales a unit as long on both).
  const auto shownRange = [&](const std::string& scale) {
    const std::string ends = "etch.get_plot('local').get_scales()[etch." + scale + "].scaling";
    return Rhyth::ViewRange{Number(shown, ends + ".max"), Number(shown, ends + ".min")};
  };
  area.x = shownRange("kXScale");
  area.y = shownRange("kYScale");
  // Empty or reversed ranges would make Px and Py divide by zero or flip.
  EXPECT_LT(area.x.min, area.x.max) << markup;
  EXPECT_LT(area.y.min, area.y.max) << markup;
  return area;
}

Rgb PlotViewsInBrowser::NearestColour(ShownView& shown, double x, double y, const Rgb& wanted,
                                      int radius) {
  std::ostringstream script;
  // The point is rounded to a whole pixel. A radius of 2 searches a 5x5 square around it.
  script << "test.report('rgb ' + __nearest_colour(" << std::round(x) << ", " << std::round(y)
         << ", " << radius << ", [" << wanted[0] << "," << wanted[1] << "," << wanted[2] << "]));";
  std::istringstream answer(Ask(shown, script.str(), "rgb "));
  Rgb colour{};
  char comma;
  // Parses "r,g,b", skipping each comma. An empty answer leaves the zero-initialised colour.
  answer >> colour[0] >> comma >> colour[1] >> comma >> colour[2];
  return colour;
}

void PlotViewsInBrowser::Mouse(ShownView& shown, int action, double x, double y, bool leftHeld) {
  PendrelBrowser::MouseInput input;
  input.action = PendrelBrowser::MouseAction(action);
  input.x = std::round(x), input.y = std::round(y);
  input.leftHeld = leftHeld;
  EXPECT_EQ(PendrelBrowser::SendMouse(shown.plot->Browser(), input), S_OK) << x << "," << y;
  // A round trip, so that whatever the event started has run.
  Run(shown, "0");
}

void PlotViewsInBrowser::Drag(ShownView& shown, double x0, double y0, double x1, double y1,
                              int steps) {
  using PendrelBrowser::MouseAction;
  // The page sees whole pixels; the distance moved is what a drag changes.
  const double dx = std::round(x1 - x0), dy = std::round(y1 - y0);
  x0 = std::round(x0), y0 = std::round(y0);
  Mouse(shown, int(MouseAction::Move), x0, y0, false);
  Mouse(shown, int(MouseAction::Press), x0, y0, true);
  for (int i = 1; i <= steps; ++i) {
    // Intermediate points run evenly to the end point. For example, x0=10, dx=30 and 6 steps move
    // to 15, 20, …, 40; Mouse rounds fractional steps.
    Mouse(shown, int(MouseAction::Move), x0 + dx * i / steps, y0 + dy * i / steps, true);
  }
  // The release comes at the final point, after the last held move.
  Mouse(shown, int(MouseAction::Release), x0 + dx, y0 + dy, false);
}

void PlotViewsInBrowser::Click(ShownView& shown, double x, double y) {
  using PendrelBrowser::MouseAction;
  // Moving first lets the page see the pointer at the point before the press.
  Mouse(shown, int(MouseAction::Move), x, y, false);
  Mouse(shown, int(MouseAction::Press), x, y, true);
  Mouse(shown, int(MouseAction::Release), x, y, false);
}

Rgb OverWhite(const std::string& hexColour) {
  // Parses two hex digits per channel after '#'. Alpha is read only when the text holds at least 9
  // characters; otherwise the colour is opaque. For example, "#0050ff80" has alpha 128/255≈0.502
  // and gives {127, 167, 255}.
  const auto part = [&](int i) { return std::stoi(hexColour.substr(1 + 2 * i, 2), nullptr, 16); };
  const double alpha = hexColour.size() >= 9 ? part(3) / 255.0 : 1.0;
  Rgb rgb{};
  for (int i = 0; i < 3; ++i) rgb[i] = int(std::lround(part(i) * alpha + 255 * (1 - alpha)));
  return rgb;
}

std::vector<std::string> MarkupColours(const std::string& markup, const std::string& key,
                                       std::size_t count) {
  std::vector<std::string> colours;
  // A missing key gives no colours. Otherwise each '#' after the key's first occurrence starts a
  // 9-character colour until `count` are taken, so fewer '#' give a shorter list.
  const std::size_t start = markup.find(key);
  if (start == std::string::npos) return colours;
  for (std::size_t at = markup.find('#', start); at != std::string::npos && colours.size() < count;
       at = markup.find('#', at + 1)) {
    colours.push_back(markup.substr(at, 9));
  }
  return colours;
}

}  // namespace ViewsTest
