// The six plot views of the analysis as the command line opens them: each by the module's menu
// item that asks the host for it, in a frame of a given size, with the page its plot window
// shows, which the command line reads and drives through the host's browser component. A view
// lives until the caller lets it go, and must go before the session's document. It lives on the
// thread that opens it, or on a view thread of the host's (view_thread.h), where its plot's
// image is then drawn beside those of views on other threads.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/cli/analysis_session.h"
#include "host/cli/view_thread.h"
#include "platform/pendrel/browser.h"

namespace PendrelHost {

struct PlotViewKind {
  const char* name;          // as script lines name it, e.g. "tachogram"
  const char16_t* menuItem;  // the module's menu item that opens it
  const char* plotId;        // the plot's id, which names its files
  // Its plot draws a mark for every beat: of all the views, its page has the most to do for a
  // long recording (drawing, then handing its SVG over).
  bool marksEveryBeat;
};

// The six, in the order of the module's menus.
const std::vector<PlotViewKind>& PlotViewKinds();
// The six in the order the command line opens them: those that mark every beat first, whose
// pages have by far the most to do and so start loading first, then the others in menu order.
const std::vector<PlotViewKind>& PlotViewOpenOrder();
// By name, in any letter case; throws std::invalid_argument naming the six for another.
const PlotViewKind& FindPlotViewKind(const std::string& name);

class PlotViewPage {
 public:
  // Opens the view on the session's analysis, on `thread` when one is given (it must outlive
  // the view), else on the caller's; throws SessionError when it does not open or its plot has
  // no page (no browser installed).
  PlotViewPage(AnalysisSession& session, const PlotViewKind& kind, ViewFrameSize frame = {},
               ViewThread* thread = nullptr);
  ~PlotViewPage();
  PlotViewPage(const PlotViewPage&) = delete;
  PlotViewPage& operator=(const PlotViewPage&) = delete;

  const PlotViewKind& Kind() const { return m_kind; }
  // Sends the host's message to the view on its own thread: 1 when the view handled it.
  LONG SendToView(DWORD id, const void* parameters = nullptr, DWORD bytes = 0);

  // The value of a script expression in the page (a promise waited for); throws SessionError
  // with the page's reason when it threw.
  nlohmann::json Evaluate(const std::string& expression);
  // Until the plot has no paint left to do.
  void WaitForPaint();
  // Until the scripts the view ran in the page before have ended; throws SessionError with the
  // reason of one that threw.
  void WaitForScripts();
  // The plot as the printable SVG text (UTF-8) that its page hands over for a copy, once the
  // paint in progress has ended.
  std::string PrintableSvg();
  // Has the host keep the SVG text the page hands over for its next copy (an image save, say)
  // for CopiedSvg: the text the copy was drawn from, without its crossing from the page again.
  void KeepNextCopy();
  // The SVG text (UTF-8) that the page handed over for its copy since KeepNextCopy; when no
  // copy came, PrintableSvg.
  std::string CopiedSvg();
  // The SVG text (UTF-8) the page hands over for its copy since KeepNextCopy, as soon as it has,
  // while the host may still act on it (draw an image from it); nothing when the page's scripts
  // ended without a copy.
  std::optional<std::string> WaitForCopiedSvg();
  // Has the view send its markup again, so the page shows what the settings hold now.
  void RefreshMarkup();

 private:
  friend void WhenEachPainted(
      const std::vector<std::unique_ptr<PlotViewPage>>& pages,
      const std::function<void(std::size_t index, std::exception_ptr failure)>& then);

  // Runs `work` on the view's thread.
  void OnViewThread(const std::function<void()>& work);

  const PlotViewKind& m_kind;
  ViewThread* m_thread;  // the view's, not owned; null for the thread that opened it
  std::unique_ptr<HostedView> m_view;
  IQuorBrowser* m_page = nullptr;  // the view's, not held
};

// Waits until each page's plot has no paint left to do, in whatever order they paint, and calls
// `then` with each page's index as it has, or with what stopped it (the SessionError Evaluate
// throws). The pages wait side by side: one whose renderer is busy with another page's work holds
// up only itself.
void WhenEachPainted(
    const std::vector<std::unique_ptr<PlotViewPage>>& pages,
    const std::function<void(std::size_t index, std::exception_ptr failure)>& then);

}  // namespace PendrelHost
