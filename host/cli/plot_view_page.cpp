/*
 * Opens a plot view of the analysis through its module menu item, finds the browser page inside
 * the view's frame, and drives that page by evaluating script expressions in it. Each action on
 * the hosted view itself (opening, closing, messages, notices) goes through OnViewThread, so it
 * runs on the view's own thread when one was given. Page evaluations go to the page directly. The
 * paint wait, the printable SVG and the kept copy all use the page's plot named 'local'.
 * KeepNextCopy comes before WaitForCopiedSvg or CopiedSvg, and CopiedSvg falls back to the
 * printable SVG when no copy was kept.
 */
#include "host/cli/plot_view_page.h"

#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>

#include "host/browser/page_inspection.h"
#include "host/document/host_words.h"

namespace PendrelHost {

namespace {

// The framework's view notice that has a view send its markup again.
constexpr DWORD kViewRefreshNotice = 8;

// How the page hands a copy over: SetSVG(plot id, user data, SVG text) of its proxy object.
constexpr char kCopyCall[] = "etch_proxy.SetSVG";
// Counted from zero among SetSVG's arguments: the plot id is 0, the user data 1, the SVG text 2.
constexpr std::size_t kCopySvgArgument = 2;

}  // namespace

const std::vector<PlotViewKind>& PlotViewKinds() {
  // Built on the first call and shared after that; the last field is true only for poincare and
  // classifier.
  static const std::vector<PlotViewKind> kinds = {
      {"tachogram", u"Rhyth|AnalysisPlots|Tachogram", "rhyth_tachogram_view", false},
      {"rr-histogram", u"Rhyth|AnalysisPlots|RRHistogram", "rhyth_rr_histogram_view", false},
      {"delta-rr-histogram", u"Rhyth|AnalysisPlots|DeltaRRHistogram",
       "rhyth_delta_rr_histogram_view", false},
      {"poincare", u"Rhyth|AnalysisPlots|Poincare", "rhyth_poincare_view", true},
      {"spectrum", u"Rhyth|AnalysisPlots|Spectrum", "rhyth_spectrum_view", false},
      {"classifier", u"Rhyth|ClassifierView", "rhyth_classifier_view", true},
  };
  return kinds;
}

const std::vector<PlotViewKind>& PlotViewOpenOrder() {
  static const std::vector<PlotViewKind> order = [] {
    std::vector<PlotViewKind> kinds;
    // Two passes over the menu order, true first, so the result is poincare, classifier, then
    // tachogram, rr-histogram, delta-rr-histogram, spectrum.
    for (const bool large : {true, false}) {
      for (const PlotViewKind& kind : PlotViewKinds()) {
        if (kind.marksEveryBeat == large) kinds.push_back(kind);
      }
    }
    return kinds;
  }();
  return order;
}

const PlotViewKind& FindPlotViewKind(const std::string& name) {
  // The names are gathered while searching, so the error for no match lists all six,
  // comma-separated, in menu order.
  std::string known;
  for (const PlotViewKind& kind : PlotViewKinds()) {
    if (strcasecmp(name.c_str(), kind.name) == 0) return kind;
    known += (known.empty() ? "" : ", ") + std::string(kind.name);
  }
  throw std::invalid_argument("no plot view is named '" + name + "' (the views: " + known + ")");
}

namespace {

// Resolves once the plot has no paint left to do.
constexpr char kWhenPainted[] =
    "new Promise(function (done) {"
    "  var plot = window.etch && etch.get_plot('local');"
    "  if (!plot) throw new Error('the plot page has no plot');"
    "  plot.when_painted().done(function () { done(true); });"
    "})";

// The page's exceptions read "Error: what went wrong" and then the script's stack, a line a
// frame; the reason is what counts.
SessionError PageFailure(std::string error) {
  // The prefix is dropped only where the text begins with it. Cutting at the first newline keeps
  // the whole text when there is none, because find gives npos and min turns it into size(). For
  // example, "Error: the plot page has no plot\n at ..." becomes "the plot page has no plot".
  if (error.rfind("Error: ", 0) == 0) error.erase(0, 7);
  error.erase(std::min(error.find('\n'), error.size()));
  return SessionError(error);
}

}  // namespace

PlotViewPage::PlotViewPage(AnalysisSession& session, const PlotViewKind& kind, ViewFrameSize frame,
                           ViewThread* thread)
    : m_kind(kind), m_thread(thread) {
  // Opening the view and finding its page both run on the view's thread. A frame without a browser
  // drops the view before throwing.
  OnViewThread([&] {
    m_view = session.OpenViewOfMenu(kind.menuItem, frame);
    m_page = PendrelBrowser::BrowserInWindow(m_view->Frame());
    if (!m_page) {
      m_view.reset();
      throw SessionError(std::string("the ") + kind.name +
                         " view shows no plot: is a browser installed?");
    }
  });
}

PlotViewPage::~PlotViewPage() {
  // The view is closed on the thread it was opened on, then released.
  OnViewThread([&] {
    m_view->Close();
    m_view.reset();
  });
}

void PlotViewPage::OnViewThread(const std::function<void()>& work) {
  if (m_thread) {
    m_thread->Run(work);
  } else {
    work();
  }
}

LONG PlotViewPage::SendToView(DWORD id, const void* parameters, DWORD bytes) {
  LONG handled = 0;
  OnViewThread([&] { handled = m_view->SendMessage(id, parameters, bytes); });
  return handled;
}

nlohmann::json PlotViewPage::Evaluate(const std::string& expression) {
  nlohmann::json value;
  std::string error;
  // A failed evaluation's text becomes the SessionError's reason, without the prefix and the
  // stack.
  if (FAILED(PendrelBrowser::EvaluateInPage(m_page, expression, value, error))) {
    throw PageFailure(std::move(error));
  }
  return value;
}

void PlotViewPage::WaitForPaint() { Evaluate(kWhenPainted); }

void WhenEachPainted(
    const std::vector<std::unique_ptr<PlotViewPage>>& pages,
    const std::function<void(std::size_t index, std::exception_ptr failure)>& then) {
  PendrelBrowser::PageEvaluations waits;
  // Every page's wait is queued before any is taken, so the waits run side by side. Each pass
  // takes whichever finished first and reports its index into pages, with a SessionError when it
  // failed and null otherwise.
  for (const auto& page : pages) waits.Add(page->m_page, kWhenPainted);
  while (!waits.Done()) {
    nlohmann::json value;
    std::string error;
    HRESULT result = S_OK;
    const std::size_t index = waits.TakeFirst(value, error, result);
    then(index, FAILED(result) ? std::make_exception_ptr(PageFailure(std::move(error))) : nullptr);
  }
}

void PlotViewPage::WaitForScripts() { Evaluate("true"); }

std::string PlotViewPage::PrintableSvg() {
  nlohmann::json svg = Evaluate(
      "new Promise(function (done) {"
      "  var plot = etch.get_plot('local');"
      "  plot.when_painted().done(function () { plot.printable_svg().done(done); });"
      "})");
  // Anything printable_svg resolves with that is not a string is refused.
  if (!svg.is_string()) throw SessionError("the page gave no SVG");
  // Moves the text out of the JSON value instead of copying it.
  return std::move(svg.get_ref<std::string&>());
}

void PlotViewPage::KeepNextCopy() {
  if (FAILED(PendrelBrowser::KeepNextCallText(m_page, kCopyCall, kCopySvgArgument))) {
    throw SessionError("the page cannot keep its copy");
  }
}

std::optional<std::string> PlotViewPage::WaitForCopiedSvg() {
  return PendrelBrowser::WaitForKeptCallText(m_page);
}

std::string PlotViewPage::CopiedSvg() {
  std::optional<std::string> svg = PendrelBrowser::TakeKeptCallText(m_page);
  // With no kept copy, asks the page for its printable SVG, which first waits for the paint.
  return svg ? std::move(*svg) : PrintableSvg();
}

void PlotViewPage::RefreshMarkup() {
  OnViewThread([&] { m_view->Notify(DataEventWord(kViewRefreshNotice), nullptr); });
}

}  // namespace PendrelHost
