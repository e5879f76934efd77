/*
 * A browser page driven over the DevTools protocol. Open reuses a prepared page or makes one: it
 * creates a target, attaches a flat session, enables the page, runtime, a call binding and request
 * interception, then sizes the viewport. When ScriptsWithoutWaiting::Now() holds, set-up messages,
 * navigations and scripts are sent without waiting for their answers. A navigation then waits
 * behind unanswered set-ups, and scripts given while a page loads are sent from the script thread
 * once the load settles. OnEvent settles loads, collects call pieces and queues requests and
 * dialogs. One mutex guards the shared state.
 */
#include "host/browser/browser_page.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "host/browser/base64.h"
#include "host/browser/browser_settings.h"
#include "host/browser/devtools_connection.h"
#include "host/browser/page_shim.h"
#include "host/browser/prepared_pages.h"
#include "host/browser/script_value.h"
#include "host/framework/host_text.h"
#include "platform/win32/message_queue.h"

namespace PendrelBrowser {

using nlohmann::json;

namespace {

std::string ResultText(const DevtoolsAnswer& answer, const char* key) {
  // Empty when the call failed, carried no result, or the result lacks the key. Callers take an
  // empty text as failure.
  return answer.ok && answer.result ? answer.result->value(key, std::string()) : std::string();
}

std::string ConsoleText(const json& params) {
  std::string text;
  // Joins the console call's arguments with spaces. A non-string argument gives its description,
  // or its type when it has no description.
  for (const json& argument : params.value("args", json::array())) {
    if (!text.empty()) text += ' ';
    if (argument.contains("value") && argument["value"].is_string()) {
      text += argument["value"].get<std::string>();
    } else {
      text += argument.value("description", argument.value("type", std::string()));
    }
  }
  return text;
}

std::string ExceptionText(const json& details) {
  const json exception = details.value("exception", json::object());
  const std::string description = exception.value("description", std::string());
  // Prefers the exception's description. Without one it uses the details' text, and "exception"
  // when even that is missing.
  return description.empty() ? details.value("text", std::string("exception")) : description;
}

// A script run for its effects: the completion value is dropped, so that nothing of the page is
// kept for the caller.
json ScriptParams(const std::string& text) { return {{"expression", text + "\n;void 0"}}; }

}  // namespace

std::shared_ptr<BrowserPage> BrowserPage::Open(int width, int height, std::string* error) {
  // A prepared page is used only when it is not gone and takes the asked-for size. Otherwise it is
  // let go and a fresh page is made.
  std::shared_ptr<BrowserPage> prepared = PreparedPages::Take();
  if (prepared && !prepared->m_gone && prepared->SetViewport(width, height) == S_OK)
    return prepared;
  return Make(width, height, error);
}

std::shared_ptr<BrowserPage> BrowserPage::Make(int width, int height, std::string* error,
                                               int group) {
  // Owned by a shared_ptr before Attach runs, because Attach calls weak_from_this, which is empty
  // until a shared_ptr owns the object.
  std::shared_ptr<BrowserPage> page(new BrowserPage);
  if (!page->Attach(width, height, group, error)) return nullptr;
  return page;
}

bool BrowserPage::Attach(int width, int height, int group, std::string* error) {
  m_connection = DevtoolsConnection::Shared(error);
  if (!m_connection) return false;
  const DWORD timeout = BrowserTimeout();
  json target = {{"url", "about:blank"}};
  // When the group has a browser context, the target is made in it; an empty context leaves the
  // browser's default.
  if (const std::string context = m_connection->GroupContext(group, timeout); !context.empty()) {
    target["browserContextId"] = context;
  }
  // Creating and attaching a target are calls on the browser, not on a session, hence the empty
  // session argument. With flatten, the session's messages share this connection, tagged by
  // session id.
  m_target = ResultText(m_connection->Call("Target.createTarget", target, "", timeout), "targetId");
  if (!m_target.empty()) {
    m_session = ResultText(m_connection->Call("Target.attachToTarget",
                                              {{"targetId", m_target}, {"flatten", true}}, "",
                                              timeout),
                           "sessionId");
  }
  if (m_session.empty()) {
    if (error) *error = "the browser made no page";
    return false;
  }
  m_scriptThread = std::make_unique<ScriptThread>();
  std::weak_ptr<BrowserPage> weak = weak_from_this();
  // The listener holds only a weak pointer, so the connection does not keep the page alive, and
  // events arriving after the page is destroyed are dropped.
  m_connection->Listen(m_session, [weak](json& message) {
    if (auto page = weak.lock()) page->OnEvent(message);
  });
  // Every request is paused at the request stage and comes back as Fetch.requestPaused, which
  // OnEvent hands to AnswerRequest.
  const json patterns = json::array({{{"urlPattern", "*"}, {"requestStage", "Request"}}});
  for (const auto& [method, params] : std::initializer_list<std::pair<const char*, json>>{
           {"Page.enable", json::object()},
           {"Runtime.enable", json::object()},
           {"Runtime.addBinding", {{"name", kCallPieceBinding}}},
           {"Fetch.enable", {{"patterns", patterns}}}}) {
    // Any refused call fails the whole attach. Make then returns null, and the last shared_ptr
    // going destroys the page, which closes the target.
    if (!m_connection->Call(method, params, m_session, timeout).ok) {
      if (error) *error = std::string("the browser refused ") + method;
      return false;
    }
  }
  return SetViewport(width, height) == S_OK;
}

BrowserPage::~BrowserPage() {
  if (m_connection) {
    // Ids of scripts whose answers were never read are handed to Forget. The listener and the
    // target go before the script thread is stopped.
    for (const int id : m_unwaitedScripts) m_connection->Forget(id);
    if (!m_session.empty()) m_connection->StopListening(m_session);
    if (!m_target.empty()) m_connection->Send("Target.closeTarget", {{"targetId", m_target}}, "", false);
  }
  m_scriptThread.reset();
  // The references taken in KeepCallText, SetLoader and RegisterObject are released last.
  if (m_keptText) m_keptText->Release();
  if (m_loader) m_loader->Release();
  for (auto& [name, object] : m_objects) object->Release();
}

void BrowserPage::SetCallContext(IUnknown* context) {
  std::lock_guard lock(m_mutex);
  m_callContext = context;
}

void BrowserPage::SetLoader(IQuorBrowserResourceLoader* loader) {
  // The new loader is AddRef'd before the swap and the old one released after the lock. Setting
  // the same loader again therefore never drops it to zero, and no Release runs under m_mutex.
  if (loader) loader->AddRef();
  IQuorBrowserResourceLoader* old;
  {
    std::lock_guard lock(m_mutex);
    old = std::exchange(m_loader, loader);
  }
  if (old) old->Release();
}

HRESULT BrowserPage::RegisterObject(IQuorV8Object* object) {
  IAutoQuorString* nameText = nullptr;
  // The name and method names are read before anything is stored. Failing to get either returns
  // E_FAIL, and an empty name returns E_INVALIDARG; in both cases nothing is registered.
  if (FAILED(object->GetName(&nameText)) || !nameText) return E_FAIL;
  const std::string name = Tarn::Utf8(Tarn::TextOf(nameText));
  nameText->Release();
  IEnumIAutoQuorString* methodNames = nullptr;
  if (FAILED(object->GetMethodNames(&methodNames))) return E_FAIL;
  std::vector<std::string> methods;
  for (const std::u16string& method : DrainStrings(methodNames)) methods.push_back(Tarn::Utf8(method));
  if (methodNames) methodNames->Release();
  if (name.empty()) return E_INVALIDARG;

  object->AddRef();
  IQuorV8Object* replaced = nullptr;
  {
    std::lock_guard lock(m_mutex);
    // A second object under the same name replaces the first, whose reference is released outside
    // the lock.
    IQuorV8Object*& slot = m_objects[name];
    replaced = std::exchange(slot, object);
  }
  if (replaced) replaced->Release();
  const std::string shim = ScriptObjectShim(name, methods);
  // Every document from now on gets the object before its own scripts run; the one shown now
  // gets it at once. The page takes the two in order, so both go before either is waited for.
  const std::pair<const char*, json> setup[] = {
      {"Page.addScriptToEvaluateOnNewDocument", {{"source", shim}}},
      {"Runtime.evaluate", {{"expression", shim}}}};
  // Without waiting, each set-up message is counted here and settled in SetupAnswered. A
  // navigation asked for before both answers come is held back until then.
  if (ScriptsWithoutWaiting::Now()) {
    for (const auto& [method, params] : setup) SendSetup(method, params);
    return S_OK;
  }
  int sent[2];
  for (int i = 0; i < 2; ++i) {
    sent[i] = m_connection->Send(setup[i].first, setup[i].second, m_session);
  }
  bool ok = true;
  // `ok` comes last so that an earlier failure does not skip awaiting the other id. An id of 0
  // means the send failed and is not awaited.
  for (const int id : sent) ok = id != 0 && m_connection->Await(id, BrowserTimeout()).ok && ok;
  return ok ? S_OK : E_FAIL;
}

void BrowserPage::SendSetup(const char* method, const json& params) {
  {
    std::lock_guard lock(m_mutex);
    // Counted before sending, so an answer arriving at once cannot take the count below zero.
    ++m_setupUnanswered;
  }
  std::weak_ptr<BrowserPage> weak = weak_from_this();
  m_connection->SendThen(method, params, m_session, [weak](DevtoolsAnswer answer) {
    if (auto page = weak.lock()) page->SetupAnswered(answer.ok);
  });
}

void BrowserPage::SetupAnswered(bool ok) {
  std::optional<std::string> url;
  bool failed;
  {
    std::lock_guard lock(m_mutex);
    m_setupFailed = m_setupFailed || !ok;
    // Only the last outstanding answer goes on. With two set-ups from one RegisterObject, the
    // first answer takes the count from 2 to 1 and returns; the second reaches 0. A failure in
    // either is remembered in m_setupFailed.
    if (--m_setupUnanswered > 0) return;
    // The next set-up starts afresh.
    failed = std::exchange(m_setupFailed, false);
    url = std::exchange(m_navigationAfterSetup, std::nullopt);
  }
  // No navigation was held back, so resetting the failure is all that was needed.
  if (!url) return;
  // A page without its objects would fail at its first call of one.
  if (failed) {
    // Navigate set the load to Loading before holding the url, so this settles that navigation as
    // failed.
    SettleLoad(Load::Failed);
    return;
  }
  // Sent from the script thread: this one only routes.
  m_scriptThread->Queue(
      [self = shared_from_this(), url = std::move(*url)] { self->SendNavigation(url); });
}

HRESULT BrowserPage::Navigate(const std::string& url) {
  if (m_gone || !m_connection->Alive()) return E_FAIL;
  {
    std::lock_guard lock(m_mutex);
    m_load = Load::Loading;
    // Forgetting the loaders of earlier navigations keeps their late load events from settling
    // this one.
    m_navigationLoader.clear();
    m_committedLoaders.clear();
    m_navigationCommitted = false;
    // The objects set up without waiting must be there before the page's first script runs.
    if (m_setupUnanswered > 0) {
      // SetupAnswered sends it once the last set-up answer comes. S_OK is returned though nothing
      // has been sent yet.
      m_navigationAfterSetup = url;
      return S_OK;
    }
  }
  if (ScriptsWithoutWaiting::Now()) {
    SendNavigation(url);
    return S_OK;
  }
  // In the waiting path, Navigated answers false on a failed call or an errorText, and it has
  // already settled the load as Failed.
  return Navigated(m_connection->Call("Page.navigate", {{"url", url}}, m_session, BrowserTimeout()))
             ? S_OK
             : E_FAIL;
}

void BrowserPage::SendNavigation(const std::string& url) {
  std::weak_ptr<BrowserPage> weak = weak_from_this();
  m_connection->SendThen("Page.navigate", {{"url", url}}, m_session, [weak](DevtoolsAnswer answer) {
    if (auto page = weak.lock()) page->Navigated(answer);
  });
}

bool BrowserPage::Navigated(const DevtoolsAnswer& answer) {
  // Page.navigate answers with errorText when the navigation itself fails. The load then fails,
  // and SettleLoadHeld drops the kept scripts.
  if (!answer.ok || !ResultText(answer, "errorText").empty()) {
    SettleLoad(Load::Failed);
    return false;
  }
  const std::string loader = ResultText(answer, "loaderId");
  std::lock_guard lock(m_mutex);
  if (loader.empty()) {
    // A move within the same document loads nothing.
    SettleLoadHeld(Load::Ready);
  } else {
    m_navigationLoader = loader;
    // The main frame may commit before the answer comes. The loaders OnEvent recorded let this
    // find that commit, so the coming load event settles the load.
    m_navigationCommitted = std::find(m_committedLoaders.begin(), m_committedLoaders.end(),
                                      loader) != m_committedLoaders.end();
  }
  return true;
}

void BrowserPage::SettleLoad(Load state) {
  std::lock_guard lock(m_mutex);
  SettleLoadHeld(state);
}

void BrowserPage::SettleLoadHeld(Load state) {
  // Only the first settle after Navigate counts. Later load events or failures change nothing
  // until the next Navigate sets Loading again.
  if (m_load != Load::Loading) return;
  m_load = state;
  if (state == Load::Failed) m_keptScripts.clear();
  // One runner sends the kept scripts from the script thread. m_sendingKeptScripts stops a second
  // runner from being queued while the first is busy.
  if (state != Load::Ready || m_keptScripts.empty() || m_sendingKeptScripts) return;
  m_sendingKeptScripts = true;
  m_scriptThread->Queue([self = shared_from_this()] { self->SendKeptScripts(); });
}

void BrowserPage::SendKeptScripts() {
  // Loops because scripts may be kept while a batch is being sent. The flag is cleared in the same
  // locked step that finds the list empty, so no kept script is left without a runner.
  for (;;) {
    std::vector<std::string> scripts;
    {
      std::lock_guard lock(m_mutex);
      if (m_keptScripts.empty()) {
        m_sendingKeptScripts = false;
        return;
      }
      scripts.swap(m_keptScripts);
    }
    // Sent, never waited for here: this thread answers the calls the scripts make.
    for (std::string& text : scripts) {
      const int id = m_connection->Send("Runtime.evaluate", ScriptParams(text), m_session);
      // Frees each script's text as soon as it is sent, rather than when the whole batch ends.
      std::string().swap(text);
      std::lock_guard lock(m_mutex);
      if (id != 0) m_unwaitedScripts.push_back(id);
    }
  }
}

bool BrowserPage::JoinsCallInProgress(const std::string& text) {
  const DWORD scriptThread = m_scriptThread->ThreadId();
  std::lock_guard lock(m_mutex);
  if (!m_call) return false;
  // A script joins the call in progress only when it comes from the script thread itself or from a
  // message that thread sent. Scripts from any other thread run on their own.
  if (GetCurrentThreadId() != scriptThread && win32::SenderThreadOfCurrentMessage() != scriptThread) {
    return false;
  }
  m_call->runList.push_back(text);
  return true;
}

bool BrowserPage::WaitForLoad() {
  const auto settled = [&] {
    std::lock_guard lock(m_mutex);
    return (m_load != Load::Loading && !m_sendingKeptScripts) || m_gone;
  };
  // Sent messages are dispatched while waiting, so the script thread can still reach this thread.
  // A timeout answers false.
  if (!win32::WaitDispatchingSentMessages(settled, BrowserTimeout())) return false;
  std::lock_guard lock(m_mutex);
  // A load that settled as failed, or a page that is gone, also answers false.
  return m_load == Load::Ready && !m_gone;
}

HRESULT BrowserPage::ExecuteScript(const std::string& text) {
  if (JoinsCallInProgress(text)) return S_OK;
  if (m_gone) return E_FAIL;
  if (ScriptsWithoutWaiting::Now()) return RunWithoutWaiting(text);
  // The answers of scripts given earlier without waiting are read first. Any failure among them
  // fails this script too.
  if (!WaitForLoad() || !ReadUnwaitedScripts().empty()) return E_FAIL;
  const DevtoolsAnswer answer =
      m_connection->Call("Runtime.evaluate", ScriptParams(text), m_session, BrowserTimeout());
  if (!answer.ok || !answer.result) return E_FAIL;
  return answer.result->contains("exceptionDetails") ? E_FAIL : S_OK;
}

HRESULT BrowserPage::RunWithoutWaiting(const std::string& text) {
  {
    std::lock_guard lock(m_mutex);
    // A failed load refuses the script. While the page is loading or kept scripts are being sent,
    // the script is kept, so it runs after them in the order given.
    if (m_load == Load::Failed) return E_FAIL;
    if (m_load == Load::Loading || m_sendingKeptScripts) {
      m_keptScripts.push_back(text);
      return S_OK;
    }
  }
  const int id = m_connection->Send("Runtime.evaluate", ScriptParams(text), m_session);
  if (id == 0) return E_FAIL;
  std::lock_guard lock(m_mutex);
  m_unwaitedScripts.push_back(id);
  return S_OK;
}

std::string BrowserPage::ReadUnwaitedScripts() {
  std::vector<int> ids;
  {
    std::lock_guard lock(m_mutex);
    ids.swap(m_unwaitedScripts);
  }
  std::string reason;
  for (const int id : ids) {
    const DevtoolsAnswer answer = m_connection->Await(id, BrowserTimeout());
    // After the first failure the remaining answers are still awaited but ignored, so only the
    // first reason is returned.
    if (!reason.empty()) continue;
    if (!answer.ok || !answer.result) {
      reason = answer.error.empty() ? "the page did not answer" : answer.error;
    } else if (auto details = answer.result->find("exceptionDetails");
               details != answer.result->end()) {
      reason = ExceptionText(*details);
    }
  }
  return reason;
}

HRESULT BrowserPage::Evaluate(const std::string& expression, json& value, std::string& error) {
  // Sent before the answers of the scripts given without waiting are read: the page runs it
  // right after them, rather than once this thread is free again.
  return TakeEvaluation(SendEvaluation(expression), value, error);
}

int BrowserPage::SendEvaluation(const std::string& expression) {
  if (m_gone || !WaitForLoad()) return kPageGone;
  // returnByValue brings the result back as JSON rather than as a remote object, and awaitPromise
  // answers with what a promise resolves to.
  const json params = {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}};
  return m_connection->Send("Runtime.evaluate", params, m_session);
}

std::optional<std::size_t> BrowserPage::AwaitFirstEvaluation(
    const std::vector<std::pair<BrowserPage*, int>>& sent) {
  std::vector<int> ids;
  for (const auto& [page, id] : sent) {
    // A page or browser that is gone answers at once, with why.
    if (id <= 0) return ids.size();
    ids.push_back(id);
  }
  if (sent.empty()) return std::nullopt;
  // Every id is awaited on the first page's connection.
  const int first = sent.front().first->m_connection->AwaitFirst(ids, BrowserTimeout());
  // 0 means nothing answered within the timeout.
  if (first == 0) return std::nullopt;
  return std::size_t(std::find(ids.begin(), ids.end(), first) - ids.begin());
}

void BrowserPage::AbandonEvaluation(int id) {
  if (id > 0) m_connection->Forget(id);
}

HRESULT BrowserPage::TakeEvaluation(int id, json& value, std::string& error) {
  if (id == kPageGone) {
    error = "the page is gone";
    return E_FAIL;
  }
  // Read before this answer, and a failure there takes precedence. This answer is still awaited
  // first, so it is not left pending.
  error = ReadUnwaitedScripts();
  const DevtoolsAnswer answer = id != 0
                                    ? m_connection->Await(id, BrowserTimeout())
                                    : DevtoolsAnswer{false, "the browser process is gone", nullptr};
  if (!error.empty()) return E_FAIL;
  if (!answer.ok || !answer.result) {
    error = answer.error.empty() ? "the page did not answer" : answer.error;
    return E_FAIL;
  }
  if (answer.result->contains("exceptionDetails")) {
    const json& details = (*answer.result)["exceptionDetails"];
    error = details.contains("exception") ? details["exception"].value("description", std::string())
                                          : std::string();
    if (error.empty()) error = details.value("text", std::string("the script threw"));
    return E_FAIL;
  }
  // The value is the caller's alone: taken out of the answer rather than copied.
  value = json();
  if (auto result = answer.result->find("result");
      result != answer.result->end() && result->is_object()) {
    if (auto found = result->find("value"); found != result->end()) value = std::move(*found);
  }
  return S_OK;
}

HRESULT BrowserPage::SetViewport(int width, int height) {
  // A window not sized yet still gets a page to lay out in.
  if (width <= 0 || height <= 0) width = 800, height = 600;
  const json metrics = {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}};
  return m_connection->Call("Emulation.setDeviceMetricsOverride", metrics, m_session, BrowserTimeout()).ok
             ? S_OK
             : E_FAIL;
}

HRESULT BrowserPage::PrintToPdf(const std::string& path) {
  if (m_gone || !WaitForLoad()) return E_FAIL;
  const DevtoolsAnswer answer = m_connection->Call("Page.printToPDF", {{"printBackground", true}},
                                                   m_session, BrowserTimeout());
  const std::string data = ResultText(answer, "data");
  if (data.empty()) return E_FAIL;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The PDF comes base64-encoded in `data`. A file that failed to open or write is not good, which
  // gives E_FAIL.
  const std::string bytes = Base64Decode(data);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  return file.good() ? S_OK : E_FAIL;
}

HRESULT BrowserPage::DispatchInput(const std::string& method, const json& params) {
  if (m_gone || !WaitForLoad()) return E_FAIL;
  return m_connection->Call(method, params, m_session, BrowserTimeout()).ok ? S_OK : E_FAIL;
}

void BrowserPage::KeepNextCallText(std::string call, std::size_t index) {
  IQuorV8Variant* dropped;
  {
    std::lock_guard lock(m_mutex);
    m_keepCall = std::move(call);
    m_keepIndex = index;
    // Any text kept before is released. The next call named `call` has its argument at `index`
    // kept.
    dropped = std::exchange(m_keptText, nullptr);
  }
  if (dropped) dropped->Release();
}

void BrowserPage::KeepCallText(const std::string& call,
                               const std::vector<IQuorV8Variant*>& arguments) {
  std::lock_guard lock(m_mutex);
  // Only the first matching call counts: the name is cleared on a match even when the argument is
  // missing or not a string.
  if (m_keepCall.empty() || call != m_keepCall) return;
  m_keepCall.clear();
  IQuorV8Variant* value = m_keepIndex < arguments.size() ? arguments[m_keepIndex] : nullptr;
  int type = 0;
  if (!value || FAILED(value->GetType(&type)) || type != kV8String) return;
  value->AddRef();
  m_keptText = value;
  // Wakes a thread blocked in WaitForKeptText, so it need not wait for the marker evaluation.
  if (m_keptTextWaiter) win32::WakeThread(m_keptTextWaiter);
}

std::optional<std::string> BrowserPage::WaitForKeptText() {
  const DWORD waiter = GetCurrentThreadId();
  {
    std::lock_guard lock(m_mutex);
    m_keptTextWaiter = waiter;
  }
  // The page runs an evaluation after the scripts given before it: once it has been answered,
  // a call those scripts made has come.
  auto scriptsEnded = std::make_shared<std::atomic<bool>>(false);
  if (!m_gone && WaitForLoad()) {
    // A trivial evaluation used as a marker. Once it is answered, every script given before it has
    // run, so a text not kept by then will not come.
    m_connection->SendThen("Runtime.evaluate", ScriptParams("true"), m_session,
                           [scriptsEnded, waiter](DevtoolsAnswer) {
                             *scriptsEnded = true;
                             win32::WakeThread(waiter);
                           });
  } else {
    *scriptsEnded = true;
  }
  // Ends on kept text, the marker's answer, the page going or the timeout. The result is not
  // checked: TakeKeptText answers nullopt when nothing was kept.
  win32::WaitDispatchingSentMessages(
      [&] {
        std::lock_guard lock(m_mutex);
        return m_keptText || *scriptsEnded || m_gone;
      },
      BrowserTimeout());
  {
    std::lock_guard lock(m_mutex);
    // Cleared so that a later KeepCallText does not wake this thread.
    m_keptTextWaiter = 0;
  }
  return TakeKeptText();
}

std::optional<std::string> BrowserPage::TakeKeptText() {
  IQuorV8Variant* value;
  {
    std::lock_guard lock(m_mutex);
    // Clears the call name too, so a matching call after the wait keeps no text that nobody will
    // take.
    m_keepCall.clear();
    value = std::exchange(m_keptText, nullptr);
  }
  if (!value) return std::nullopt;
  IAutoQuorString* text = nullptr;
  const HRESULT hr = value->GetString(&text);
  value->Release();
  if (FAILED(hr) || !text) return std::nullopt;
  std::string utf8 = Tarn::Utf8Of(text);
  text->Release();
  return utf8;
}

void BrowserPage::OnEvent(json& message) {
  const std::string method = message.value("method", std::string());
  // A request's body or a call's arguments may be large: moved to the script thread, not copied.
  auto found = message.find("params");
  // Moved out of the message, which is left holding moved-from params.
  json params = found != message.end() ? std::move(*found) : json::object();
  if (method == "Fetch.requestPaused") {
    m_scriptThread->Queue(
        [self = shared_from_this(), params = std::move(params)] { self->AnswerRequest(params); });
  } else if (method == "Page.javascriptDialogOpening") {
    m_scriptThread->Queue([self = shared_from_this(), params = std::move(params)]() mutable {
      self->AnswerDialog(std::move(params));
    });
  } else if (method == "Runtime.bindingCalled") {
    if (auto payload = params.find("payload");
        payload != params.end() && payload->is_string() &&
        params.value("name", std::string()) == kCallPieceBinding) {
      // Pieces from other bindings, and payloads that are not strings, are ignored.
      m_callPieces.Add(std::move(payload->get_ref<std::string&>()));
    }
  } else if (method == "Page.frameNavigated") {
    const json frame = params.value("frame", json::object());
    // Only the main frame, which has no parentId, counts; navigations of child frames do not
    // commit the page's navigation.
    if (!frame.contains("parentId")) {
      std::lock_guard lock(m_mutex);
      std::string loader = frame.value("loaderId", std::string());
      m_navigationCommitted = m_navigationCommitted || loader == m_navigationLoader;
      // Every committed loader is kept until the next Navigate, so that Navigated can match a
      // commit that came before its answer.
      m_committedLoaders.push_back(std::move(loader));
    }
  } else if (method == "Page.loadEventFired") {
    // A load ends the navigation only once the document it asked for has come: the document
    // before may still finish its own load after the navigation was sent.
    std::lock_guard lock(m_mutex);
    if (m_navigationCommitted) SettleLoadHeld(Load::Ready);
  } else if (method == "Runtime.exceptionThrown") {
    RecordPageError(ExceptionText(params.value("exceptionDetails", json::object())));
  } else if (method == "Runtime.consoleAPICalled" && params.value("type", std::string()) == "error") {
    RecordPageError(ConsoleText(params));
  } else if (method == "Pendrel.browserGone" || method == "Inspector.targetCrashed") {
    // Once gone, navigations, scripts and evaluations fail at once, and the waits in WaitForLoad
    // and WaitForKeptText end.
    m_gone = true;
  }
}

}  // namespace PendrelBrowser
