// The host's own look into the pages its browser objects show: the browser inside a window of
// the host (a view's frame), and the value of a script expression in its page. For tests and
// the command line, which read and drive the plots they opened; the module never asks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/pendrel/browser.h"

namespace PendrelBrowser {

// The first of the component's browsers among the window's descendants (or the window itself),
// not held; null when there is none.
IQuorBrowser* BrowserInWindow(HWND window);

// The value of `expression` in the page, a promise waited for, as JSON (null for undefined).
// E_INVALIDARG for a browser that is not the component's; E_FAIL, with the reason in `error`,
// when the expression threw or the page did not answer.
HRESULT EvaluateInPage(IQuorBrowser* browser, const std::string& expression, nlohmann::json& value,
                       std::string& error);

// Expressions evaluated in several pages side by side, each value taken as it comes: a page
// whose renderer is busy (with another page's work, say) holds up only its own. The browsers
// must outlive the evaluations.
class PageEvaluations {
 public:
  PageEvaluations();
  ~PageEvaluations();
  PageEvaluations(const PageEvaluations&) = delete;
  PageEvaluations& operator=(const PageEvaluations&) = delete;

  // Sends `expression` to the browser's page, once it has loaded.
  void Add(IQuorBrowser* browser, const std::string& expression);
  // Whether every value has been taken.
  bool Done() const;
  // Waits until the value of one not taken yet has come, and takes it: the index of its page in
  // the order added, with the value and what EvaluateInPage gives. When none comes within the
  // browser timeout, the first not taken fails with "no answer in time".
  std::size_t TakeFirst(nlohmann::json& value, std::string& error, HRESULT& result);

 private:
  struct Sent;
  std::vector<Sent> m_sent;
};

// Has the page keep argument `index` (from 0) of its next call of `call` ("object.method") when
// it is a text, the value the object called gets rather than a copy; TakeKeptCallText gives it
// (UTF-8) once, nothing when no such call came. E_INVALIDARG for a browser that is not the
// component's.
HRESULT KeepNextCallText(IQuorBrowser* browser, const std::string& call, std::size_t index);
std::optional<std::string> TakeKeptCallText(IQuorBrowser* browser);
// TakeKeptCallText once the call has come, waited for while the page's scripts run (not for
// what the object called does with it); nothing when they ended without it.
std::optional<std::string> WaitForKeptCallText(IQuorBrowser* browser);

}  // namespace PendrelBrowser
