// Process-wide settings and inspection of the browser component: how long any wait for the
// browser lasts, the page errors it collected (so a test or the command line can fail on them),
// and the process id of the browser that runs now.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace PendrelBrowser {

// How long a wait for the browser (a load, a script, an answer) lasts; returns the previous
// value. 20 s unless set.
DWORD SetBrowserTimeout(DWORD milliseconds);
DWORD BrowserTimeout();

// How many renderer processes a browser started from now on runs for the pages of one renderer
// group, 0 (as set at first) to leave it to the browser, which gives every page one of its own.
// Pages of different groups never share a renderer (BrowserPage::Make); with a limit of one the
// browser keeps each group's pages in one renderer as far as it can. A renderer takes more
// processor time to start than a plot page's own work; but the pages of one renderer run their
// scripts one at a time, and one whose script waits in a call to the host holds up the others,
// so a caller that asks for few renderers must never wait for one page while it answers
// another's call. Returns the previous value.
int SetRendererProcessLimit(int processes);
int RendererProcessLimit();

// While one lives (on any thread), a script that native code runs in a page does not hold its
// caller up: it is sent at once, or, while the page loads, kept and sent once it has loaded,
// after the scripts given before it. A script that threw makes the page's next evaluation, or
// next script run while none lives, fail with its reason. The command line opens its plot views
// this way, so that their pages load, set up and draw side by side.
class ScriptsWithoutWaiting {
 public:
  ScriptsWithoutWaiting();
  ~ScriptsWithoutWaiting();
  ScriptsWithoutWaiting(const ScriptsWithoutWaiting&) = delete;
  ScriptsWithoutWaiting& operator=(const ScriptsWithoutWaiting&) = delete;

  static bool Now();
};

// Uncaught page exceptions, console errors and scripts that threw, oldest first, and forgotten.
std::vector<std::string> TakePageErrors();
void RecordPageError(std::string text);

// The browser process of this process, 0 when none runs.
int BrowserProcessId();

}  // namespace PendrelBrowser
