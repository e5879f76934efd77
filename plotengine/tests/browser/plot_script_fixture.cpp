/*
 * Runs the plot page in the real browser for tests, with a recording proxy and a logging resource
 * loader that SetUp registers and TearDown releases after checking that the page raised no errors.
 * Scripts run in `page` when a test sets it, otherwise in the control's browser. Results come back
 * only through test.report: Ask runs a script and then makes empty round trips until a report with
 * the wanted prefix arrives, keeping the other reports for later. The pointer and key helpers
 * round positions to whole pixels and follow each event with a round trip. PlotGeometry maps data
 * values to page pixels.
 */
#include "plotengine/tests/browser/plot_script_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <sstream>

#include "host/browser/browser_input.h"
#include "host/browser/browser_settings.h"
#include "platform/win32/resources.h"
#include "plotengine/browser_etch_loader.h"
#include "plotengine/html_string_reader.h"
#include "plotengine/markup/js_string_literal.h"

// The module that SetUpTestSuite makes the executable's resource module.
HMODULE PlotBrowserTestHostResources();

namespace Quor {
namespace {

// The plot page's loader, noting each URL it was asked for and whether it served it. Answers
// that a test gives for a URL come first.
class LoggingLoader final : public SimpleUnknownImp1<IQuorBrowserResourceLoader, 0> {
 public:
  // The inner loader serves every URL a test has not answered; this loader holds a reference to it
  // for its whole life.
  LoggingLoader() : m_inner(new BrowserEtchLoader) { m_inner->AddRef(); }
  ~LoggingLoader() override { m_inner->Release(); }
  HRESULT Load(IAutoQuorString* url, IAutoQuorString** mime, IQuorStreamReader** stream) override {
    const std::string text = String(url).ToUtf8String();
    // A test's answer takes precedence over the inner loader. Answer takes the mutex itself, so
    // the lock here is taken only after loading, because std::mutex cannot be locked twice by one
    // thread. Every request is logged, with " [not served]" added when the result is not S_OK.
    const HRESULT hr = Answer(text, mime, stream) ? S_OK : m_inner->Load(url, mime, stream);
    std::lock_guard lock(m_mutex);
    m_loads.push_back(text + (hr == S_OK ? "" : " [not served]"));
    return hr;
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_loads, {});
  }
  void Serve(const std::string& url, const std::string& mime, const std::string& body) {
    std::lock_guard lock(m_mutex);
    // A later Serve for the same URL replaces the earlier answer.
    m_answers[url] = {mime, body};
  }

 private:
  bool Answer(const std::string& url, IAutoQuorString** mime, IQuorStreamReader** stream) {
    std::lock_guard lock(m_mutex);
    // Matches the whole URL string exactly.
    const auto found = m_answers.find(url);
    if (found == m_answers.end()) return false;
    *mime = String::FromUtf8(found->second.first).GetInterface();
    *stream = new HtmlStringReader(String::FromUtf8(found->second.second));
    (*stream)->AddRef();
    return true;
  }

  IQuorBrowserResourceLoader* m_inner;
  std::mutex m_mutex;
  std::vector<std::string> m_loads;
  std::map<std::string, std::pair<std::string, std::string>> m_answers;
};

// Composes the page's canvases at a point over the white page, in z order.
constexpr char kProbeScript[] = R"JS(
window.__probe = function (x, y) {
  var canvases = Array.prototype.slice.call(document.getElementsByTagName('canvas'));
  var layers = canvases.map(function (c, i) {
    return {canvas: c, z: Number(getComputedStyle(c).zIndex) || 0, order: i};
  }).sort(function (a, b) { return a.z - b.z || a.order - b.order; });
  var rgb = [255, 255, 255];
  layers.forEach(function (layer) {
    var r = layer.canvas.getBoundingClientRect();
    if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) return;
    var d = layer.canvas.getContext('2d').getImageData(Math.floor(x - r.left),
                                                      Math.floor(y - r.top), 1, 1).data;
    var a = d[3] / 255;
    for (var k = 0; k < 3; ++k) rgb[k] = Math.round(d[k] * a + rgb[k] * (1 - a));
  });
  return rgb.join(',');
};
)JS";

}  // namespace

// With the defaults and margins of 10, this gives left 75, top 10, width 555 and height 395.
PlotGeometry PlotGeometry::ForMargins(double topMargin, double rightMargin, double xScaleHeight,
                                      double yScaleWidth, double pageWidth, double pageHeight) {
  PlotGeometry g;
  g.left = yScaleWidth;
  g.top = topMargin;
  g.width = pageWidth - yScaleWidth - rightMargin;
  g.height = pageHeight - topMargin - xScaleHeight;
  return g;
}

PlotGeometry PlotGeometry::WithRange(double x0, double x1, double y0, double y1) const {
  PlotGeometry g = *this;
  g.xmin = x0, g.xmax = x1, g.ymin = y0, g.ymax = y1;
  return g;
}

PlotGeometry PlotGeometry::WithEqualScales() const {
  PlotGeometry g = *this;
  // For example, a 555 by 395 area with both ranges 0..100 has perX 5.55 > perY 3.95. So x widens
  // to half = 555 / 3.95 / 2 ≈ 70.25 about 50, giving -20.25..120.25.
  const double perX = width / (xmax - xmin), perY = height / (ymax - ymin);
  if (perX > perY) {
    const double middle = (xmin + xmax) / 2, half = width / perY / 2;
    g.xmin = middle - half, g.xmax = middle + half;
  } else {
    const double middle = (ymin + ymax) / 2, half = height / perX / 2;
    g.ymin = middle - half, g.ymax = middle + half;
  }
  return g;
}

void PlotScriptsInBrowser::SetUpTestSuite() {
  PlotPageInBrowser::SetUpTestSuite();
  win32::SetExecutableModule(PlotBrowserTestHostResources());
}

void PlotScriptsInBrowser::SetUp() {
  PlotPageInBrowser::SetUp();
  // Discards errors collected before this test's page existed.
  PendrelBrowser::TakePageErrors();
  proxy = new RecordingEtchProxy;
  proxy->AddRef();
  // Without the native proxy the page never sees the recorder, though it still exists for the take
  // helpers.
  if (m_nativeProxy) {
    ASSERT_EQ(control.Browser()->RegisterScriptObject(proxy), S_OK);
  }
  loader = new LoggingLoader;
  loader->AddRef();
  // The loader must be in place before LoadPlotPage navigates, or the log would miss the page's
  // first requests.
  ASSERT_TRUE(control.SetResourceLoader(loader));
}

void PlotScriptsInBrowser::TearDown() {
  // Settle the page, so that every error it raised has been collected.
  Run(u"0");
  // The list of page errors must be empty.
  EXPECT_THAT(PendrelBrowser::TakePageErrors(), ::testing::ElementsAre());
  loader->Release();
  proxy->Release();
  PlotPageInBrowser::TearDown();
}

void PlotScriptsInBrowser::LoadPlotPage(bool makePlot) {
  ASSERT_TRUE(control.Navigate(String(kEtchPlotPrefix).ToUtf8String() + "local.html"));
  InstallProbe();
  if (makePlot) {
    ASSERT_TRUE(Script("etch.make_plot('local').dblclick_ms(500);"));
  }
}

void PlotScriptsInBrowser::InstallProbe() { ASSERT_TRUE(Script(kProbeScript)); }

HRESULT PlotScriptsInBrowser::RunInPage(const std::string& text) {
  // Every script helper picks its browser this way.
  IQuorBrowser* browser = page ? page : control.Browser();
  IQuorString* script = String::FromUtf8(text).GetInterface();
  const HRESULT hr = browser->ExecuteScript(script);
  // The script string is released once it has run, whatever the result.
  script->Release();
  return hr;
}

// Any result other than S_OK counts as a thrown script.
bool PlotScriptsInBrowser::Script(const std::string& text) { return RunInPage(text) == S_OK; }

void PlotScriptsInBrowser::SetMarkup(const std::string& markup) {
  // The markup is quoted as a JavaScript string literal, so its quotes and line breaks survive.
  ASSERT_TRUE(Script("etch.get_plot('local').set_markup(" + JsStringLiteral(markup) + ");"));
  WaitForPaint();
}

void PlotScriptsInBrowser::WaitForPaint() {
  // Returns once the plot's when_painted promise reports "painted".
  Ask("etch.get_plot('local').when_painted().done(function () { test.report('painted'); });",
      "painted");
}

std::string PlotScriptsInBrowser::Ask(const std::string& text, const std::string& prefix) {
  if (!Script(text)) {
    ADD_FAILURE() << "the page refused " << text;
    return {};
  }
  // Each round trip to the page lets its timers run; the page answers when it is free.
  for (int round = 0; round < 100000; ++round) {
    // Moves the new reports into m_reports, so reports with other prefixes stay there for a later
    // Ask or TakeReports.
    for (std::string& report : reporter->Take()) m_reports.push_back(std::move(report));
    const auto found = std::find_if(m_reports.begin(), m_reports.end(), [&](const std::string& r) {
      return r.rfind(prefix, 0) == 0;
    });
    if (found != m_reports.end()) {
      std::string answer = found->substr(prefix.size());
      // Takes the earliest matching report and erases it, so each report answers only one Ask.
      m_reports.erase(found);
      return answer;
    }
    // An empty script is the round trip. If the page refuses it, waiting stops.
    if (RunInPage("0") != S_OK) break;
  }
  // After 100000 rounds, or a refusal, the Ask fails and returns an empty answer.
  ADD_FAILURE() << "no report " << prefix << " after " << text;
  return {};
}

Rgb PlotScriptsInBrowser::Probe(double x, double y) {
  std::ostringstream script;
  // The probe answers "r,g,b", which is read back with the commas skipped.
  script << "test.report('rgb ' + __probe(" << x << ", " << y << "));";
  std::istringstream answer(Ask(script.str(), "rgb "));
  Rgb colour{};
  char comma;
  answer >> colour[0] >> comma >> colour[1] >> comma >> colour[2];
  return colour;
}

Rgb PlotScriptsInBrowser::NearestProbe(double x, double y, const Rgb& wanted, int radius) {
  // Probes (2 * radius + 1)^2 points, 9 for the default radius. The strict comparison keeps the
  // first of equally close colours, starting with the centre.
  Rgb best = Probe(x, y);
  for (int dx = -radius; dx <= radius; ++dx) {
    for (int dy = -radius; dy <= radius; ++dy) {
      const Rgb seen = Probe(x + dx, y + dy);
      if (ColourDistance(seen, wanted) < ColourDistance(best, wanted)) best = seen;
    }
  }
  return best;
}

std::vector<double> PlotScriptsInBrowser::TickValues(int scale, bool withMinor) {
  // The scale's tick values come back separated by spaces, majors before minors.
  const std::string answer = Ask(
      "var t = etch.get_plot('local').get_scales()[" + std::to_string(scale) +
          "].ticks(); test.report('ticks ' + t.major" + (withMinor ? ".concat(t.minor)" : "") +
          ".join(' '));",
      "ticks ");
  std::istringstream in(answer);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

std::vector<std::string> PlotScriptsInBrowser::TakeReports() {
  for (std::string& report : reporter->Take()) m_reports.push_back(std::move(report));
  return std::exchange(m_reports, {});
}

std::vector<std::string> PlotScriptsInBrowser::TakeLoads() {
  // The cast holds because SetUp always makes `loader` a LoggingLoader.
  return static_cast<LoggingLoader*>(loader)->Take();
}

void PlotScriptsInBrowser::Serve(const std::string& name, const std::string& mime,
                                 const std::string& body) {
  // Prefixes the name so that it equals the URL that Load receives, which must match exactly.
  static_cast<LoggingLoader*>(loader)->Serve(String(kEtchPlotPrefix).ToUtf8String() + name, mime,
                                             body);
}

std::vector<std::string> PlotScriptsInBrowser::TakeDataRequests() {
  std::vector<std::string> requests;
  // Emptying the log here also discards the notices that TakeNotices would have returned, and
  // TakeNotices likewise discards data requests.
  for (std::string& call : proxy->TakeCalls()) {
    if (call.rfind("RequestPixData(", 0) == 0) requests.push_back(std::move(call));
  }
  return requests;
}

std::vector<std::string> PlotScriptsInBrowser::TakeNotices() {
  std::vector<std::string> notices;
  for (std::string& call : proxy->TakeCalls()) {
    // The method name is the text before the first '('.
    const std::string method = call.substr(0, call.find('('));
    if (method == "RequestPixData" || method == "RequestLabelsData" ||
        method == "RequestEquation" || method == "IsZoomEnabled" || method == "HasData") {
      continue;
    }
    notices.push_back(std::move(call));
  }
  return notices;
}

void PlotScriptsInBrowser::Mouse(int action, double x, double y, int clickCount) {
  PendrelBrowser::MouseInput input;
  input.action = PendrelBrowser::MouseAction(action);
  // The page sees whole pixels: the nearest, so that a spot is hit within half a pixel.
  input.x = std::round(x), input.y = std::round(y);
  input.clickCount = clickCount;
  // Moves carry the button state, so the moves between Press and Release are seen as a drag.
  input.leftHeld = m_leftHeld;
  IQuorBrowser* browser = page ? page : control.Browser();
  EXPECT_EQ(PendrelBrowser::SendMouse(browser, input), S_OK) << "mouse at " << x << "," << y;
  // A round trip, so that whatever the event started has run.
  RunInPage("0");
}

void PlotScriptsInBrowser::Press(double x, double y, int clickCount) {
  // Set before sending, so that the press itself is sent with the button held; Release clears it
  // before sending.
  m_leftHeld = true;
  Mouse(int(PendrelBrowser::MouseAction::Press), x, y, clickCount);
}

void PlotScriptsInBrowser::MoveTo(double x, double y) {
  Mouse(int(PendrelBrowser::MouseAction::Move), x, y, 0);
}

void PlotScriptsInBrowser::Release(double x, double y, int clickCount) {
  m_leftHeld = false;
  Mouse(int(PendrelBrowser::MouseAction::Release), x, y, clickCount);
}

void PlotScriptsInBrowser::Drag(double x0, double y0, double x1, double y1, int steps) {
  // The distance moved is what a drag changes: whole pixels, within half a pixel of the wish.
  const double dx = std::round(x1 - x0), dy = std::round(y1 - y0);
  x0 = std::round(x0), y0 = std::round(y0);
  x1 = x0 + dx, y1 = y0 + dy;
  Press(x0, y0);
  // With the default 5 steps and a distance of 278, the moves fall at 55.6, 111.2 and so on, each
  // rounded by Mouse. The last move lands exactly on the end.
  for (int i = 1; i <= steps; ++i) MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  Release(x1, y1);
}

void PlotScriptsInBrowser::Click(double x, double y) {
  // Moving first lets the page see the pointer arrive before the press.
  MoveTo(x, y);
  Press(x, y);
  Release(x, y);
}

void PlotScriptsInBrowser::DoubleClick(double x, double y) {
  // A first click with count 1, then a press and release with count 2, is how a browser reports a
  // double click.
  Click(x, y);
  Press(x, y, 2);
  Release(x, y, 2);
}

void PlotScriptsInBrowser::Key(const std::string& key, int modifiers) {
  IQuorBrowser* browser = page ? page : control.Browser();
  EXPECT_EQ(PendrelBrowser::SendKey(browser, key, modifiers), S_OK) << key;
  // A round trip, so that whatever the key started has run before the next step.
  RunInPage("0");
}

void PlotScriptsInBrowser::Type(const std::string& text) {
  IQuorBrowser* browser = page ? page : control.Browser();
  EXPECT_EQ(PendrelBrowser::SendText(browser, text), S_OK) << text;
  RunInPage("0");
}

}  // namespace Quor
