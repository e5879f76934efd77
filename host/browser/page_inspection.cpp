/*
 * Maps a host window or browser interface to the component's BrowserObject and passes each request
 * on to its BrowserPage: evaluating expressions and keeping call texts. Each entry point uses
 * dynamic_cast to tell the component's browsers from others, giving E_INVALIDARG or nullopt for
 * the rest. PageEvaluations keeps one record per Add, in the order added, with the page and the id
 * that SendEvaluation returned. TakeFirst marks a record taken as it hands out that record's
 * result.
 */
#include "host/browser/page_inspection.h"

#include <algorithm>

#include "host/browser/browser_object.h"
#include "host/browser/browser_page.h"
#include "platform/win32/window.h"

namespace PendrelBrowser {

// Searches depth-first: the window itself comes before its children, and each child's whole
// subtree before the next sibling.
IQuorBrowser* BrowserInWindow(HWND window) {
  if (!window) return nullptr;
  if (BrowserObject* browser = BrowserObject::OfWindow(window)) return browser;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IQuorBrowser* browser = BrowserInWindow(child)) return browser;
  }
  return nullptr;
}

HRESULT EvaluateInPage(IQuorBrowser* browser, const std::string& expression, nlohmann::json& value,
                       std::string& error) {
  auto* object = dynamic_cast<BrowserObject*>(browser);
  if (!object) {
    error = "not a browser of the host's component";
    return E_INVALIDARG;
  }
  return object->Page().Evaluate(expression, value, error);
}

struct PageEvaluations::Sent {
  BrowserPage* page;  // null for a browser that is not the component's
  int id;
  bool taken;
};

PageEvaluations::PageEvaluations() = default;
PageEvaluations::~PageEvaluations() = default;

void PageEvaluations::Add(IQuorBrowser* browser, const std::string& expression) {
  auto* object = dynamic_cast<BrowserObject*>(browser);
  BrowserPage* page = object ? &object->Page() : nullptr;
  // A browser that is not the component's is still recorded, with id 0, so that TakeFirst can
  // report its failure at its own index.
  m_sent.push_back({page, page ? page->SendEvaluation(expression) : 0, false});
}

bool PageEvaluations::Done() const {
  return std::all_of(m_sent.begin(), m_sent.end(), [](const Sent& sent) { return sent.taken; });
}

std::size_t PageEvaluations::TakeFirst(nlohmann::json& value, std::string& error, HRESULT& result) {
  std::vector<std::size_t> indices;
  std::vector<std::pair<BrowserPage*, int>> waited;
  // Records for browsers that are not the component's are reported before any waiting, one per
  // call, in the order added.
  for (std::size_t index = 0; index < m_sent.size(); ++index) {
    const Sent& sent = m_sent[index];
    if (sent.taken) continue;
    if (!sent.page) {
      // Not the component's: it answers at once.
      m_sent[index].taken = true;
      error = "not a browser of the host's component";
      result = E_INVALIDARG;
      return index;
    }
    indices.push_back(index);
    waited.emplace_back(sent.page, sent.id);
  }
  // When every record is already taken, the index m_sent.size() tells the caller that none is
  // left.
  if (indices.empty()) {
    error = "no evaluation is left";
    result = E_FAIL;
    return m_sent.size();
  }
  // `came` indexes `waited`, which runs parallel to `indices`. For example, with record 0 taken
  // and records 1 and 2 waiting, came = 1 maps to m_sent index 2.
  const std::optional<std::size_t> came = BrowserPage::AwaitFirstEvaluation(waited);
  // When no answer comes in time, value_or(0) picks the first record not yet taken.
  const std::size_t index = indices[came.value_or(0)];
  Sent& first = m_sent[index];
  first.taken = true;
  if (!came) {
    // None answered in time: the first is given up rather than waited for once more.
    first.page->AbandonEvaluation(first.id);
    error = "no answer in time";
    result = E_FAIL;
    return index;
  }
  result = first.page->TakeEvaluation(first.id, value, error);
  return index;
}

HRESULT KeepNextCallText(IQuorBrowser* browser, const std::string& call, std::size_t index) {
  auto* object = dynamic_cast<BrowserObject*>(browser);
  if (!object) return E_INVALIDARG;
  object->Page().KeepNextCallText(call, index);
  return S_OK;
}

std::optional<std::string> TakeKeptCallText(IQuorBrowser* browser) {
  auto* object = dynamic_cast<BrowserObject*>(browser);
  if (!object) return std::nullopt;
  return object->Page().TakeKeptText();
}

std::optional<std::string> WaitForKeptCallText(IQuorBrowser* browser) {
  auto* object = dynamic_cast<BrowserObject*>(browser);
  if (!object) return std::nullopt;
  return object->Page().WaitForKeptText();
}

}  // namespace PendrelBrowser
