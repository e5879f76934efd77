/*
 * Keeps the browser component's process-wide settings in atomics and its page errors in one
 * mutex-guarded list. Each setter exchanges in the new value and returns the old one, and any
 * thread may call any of these in any order.
 */
#include "host/browser/browser_settings.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "host/browser/devtools_connection.h"

namespace PendrelBrowser {

namespace {

std::atomic<DWORD> timeoutMs{20'000};
// This is a count rather than a flag, so overlapping ScriptsWithoutWaiting objects on several
// threads keep Now() true until the last one is destroyed.
std::atomic<int> scriptsWithoutWaiting{0};
std::atomic<int> rendererProcessLimit{0};

struct PageErrors {
  std::mutex mutex;
  std::vector<std::string> texts;
};

PageErrors& ThePageErrors() {
  static PageErrors errors;
  return errors;
}

}  // namespace

DWORD SetBrowserTimeout(DWORD milliseconds) { return timeoutMs.exchange(milliseconds); }
DWORD BrowserTimeout() { return timeoutMs; }

int SetRendererProcessLimit(int processes) { return rendererProcessLimit.exchange(processes); }
int RendererProcessLimit() { return rendererProcessLimit; }

ScriptsWithoutWaiting::ScriptsWithoutWaiting() { ++scriptsWithoutWaiting; }
ScriptsWithoutWaiting::~ScriptsWithoutWaiting() { --scriptsWithoutWaiting; }
bool ScriptsWithoutWaiting::Now() { return scriptsWithoutWaiting > 0; }

std::vector<std::string> TakePageErrors() {
  PageErrors& errors = ThePageErrors();
  std::lock_guard lock(errors.mutex);
  // The list is swapped for an empty one under the lock, so each error goes to exactly one
  // TakePageErrors.
  return std::exchange(errors.texts, {});
}

void RecordPageError(std::string text) {
  PageErrors& errors = ThePageErrors();
  std::lock_guard lock(errors.mutex);
  errors.texts.push_back(std::move(text));
}

int BrowserProcessId() { return DevtoolsConnection::SharedProcessId(); }

}  // namespace PendrelBrowser
