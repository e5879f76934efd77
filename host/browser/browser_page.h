// One page of the browser process, with its script thread: what a browser object shows. It
// navigates, runs script text, answers the page's calls of script objects and every request of
// the page (from the resource loader) on the script thread, and learns of loads, calls, page
// errors and the end of the browser process from the events the pipe thread routes to it.
//
// Made and used by the browser object (host/browser/browser_object.h); the script thread and
// routed events keep it alive while they use it.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/browser/call_pieces.h"
#include "host/browser/script_thread.h"
#include "platform/pendrel/browser.h"

namespace PendrelBrowser {

class DevtoolsConnection;
struct DevtoolsAnswer;

class BrowserPage : public std::enable_shared_from_this<BrowserPage> {
 public:
  // A blank page `width` by `height` CSS pixels, one made in advance when there is one
  // (host/browser/prepared_pages.h); null with `error` set when no browser runs.
  static std::shared_ptr<BrowserPage> Open(int width, int height, std::string* error);
  // A page made now, never one made in advance, in renderer group `group`: pages of different
  // groups never share a renderer (DevtoolsConnection::GroupContext).
  static std::shared_ptr<BrowserPage> Make(int width, int height, std::string* error,
                                           int group = 0);
  ~BrowserPage();
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;

  // The object that script objects receive as the context of their calls (not held).
  void SetCallContext(IUnknown* context);
  void SetLoader(IQuorBrowserResourceLoader* loader);
  HRESULT RegisterObject(IQuorV8Object* object);

  HRESULT Navigate(const std::string& url);
  HRESULT ExecuteScript(const std::string& text);
  // The value of an expression, a promise waited for, as JSON (null for undefined); E_FAIL with
  // `error` set when it threw or the page is gone.
  HRESULT Evaluate(const std::string& expression, nlohmann::json& value, std::string& error);
  // Evaluate in two halves, so that several pages can be waited for side by side: the
  // expression sent once the page has loaded (its id; kPageGone when the page is gone, 0 when
  // the browser process is), and its value taken, waited for when it has not come.
  static constexpr int kPageGone = -1;
  int SendEvaluation(const std::string& expression);
  HRESULT TakeEvaluation(int id, nlohmann::json& value, std::string& error);
  // Until the value of one of the evaluations sent has come (their pages share one browser
  // process): its index in `sent`; nothing when none came within the browser timeout.
  static std::optional<std::size_t> AwaitFirstEvaluation(
      const std::vector<std::pair<BrowserPage*, int>>& sent);
  // Gives up an evaluation sent, whose value is then never taken.
  void AbandonEvaluation(int id);
  HRESULT SetViewport(int width, int height);
  // Keeps argument `index` (from 0) of the page's next call of `call` ("object.method"), when it
  // is a text: the value itself, not a copy. TakeKeptText gives it, in UTF-8, once; nothing when
  // no such call came.
  void KeepNextCallText(std::string call, std::size_t index);
  std::optional<std::string> TakeKeptText();
  // TakeKeptText once the call has come, or once the page's scripts given so far have ended
  // without it (nothing then): it waits for the call, not for what native code does with it.
  std::optional<std::string> WaitForKeptText();
  // The page as a PDF in `path`.
  HRESULT PrintToPdf(const std::string& path);
  // Runs an input command of the debugging protocol once the page has loaded.
  HRESULT DispatchInput(const std::string& method, const nlohmann::json& params);

 private:
  enum class Load { Ready, Loading, Failed };
  // The script that native code runs while a call of the page is being answered.
  struct CallInProgress {
    std::vector<std::string> runList;
  };

  BrowserPage() = default;
  bool Attach(int width, int height, int group, std::string* error);
  void OnEvent(nlohmann::json& message);  // on the pipe thread: routes only
  // While scripts do not wait: a command that sets an object up, its answer counted when it
  // comes (on the pipe thread), which sends the navigation kept for the set-up, if any.
  void SendSetup(const char* method, const nlohmann::json& params);
  void SetupAnswered(bool ok);
  // The navigation sent without waiting, settled by its answer on the pipe thread.
  void SendNavigation(const std::string& url);
  // Settles the load by the answer to a navigation: whether it was not refused.
  bool Navigated(const DevtoolsAnswer& answer);
  bool JoinsCallInProgress(const std::string& text);
  // Until the load has ended and the scripts kept for it are sent; whether the page loaded.
  bool WaitForLoad();
  // Sets the state of the load; once the page has loaded, the scripts kept for it go to the
  // script thread to be sent, and when it failed, they are dropped.
  void SettleLoad(Load state);
  void SettleLoadHeld(Load state);  // with m_mutex held
  // ExecuteScript while scripts do not wait (host/browser/browser_settings.h).
  HRESULT RunWithoutWaiting(const std::string& text);
  // The answers of the scripts sent without waiting, in order; the reason of the first that
  // failed, empty when none did.
  std::string ReadUnwaitedScripts();
  // Keeps the argument KeepNextCallText asked for, when this is the call.
  void KeepCallText(const std::string& call, const std::vector<IQuorV8Variant*>& arguments);

  // On the script thread.
  void SendKeptScripts();
  void AnswerRequest(const nlohmann::json& params);
  void AnswerFromLoader(const std::string& requestId, const nlohmann::json& params);
  // Each takes over the call's text, which can be large (a plot's SVG), and lets go of each
  // form of it as soon as the next is made: the call has ended only when native code has acted
  // on it, and every copy still held then would live on through the action.
  void AnswerDialog(nlohmann::json params);
  // The answer to a call that went in pieces, from the text of its prompt
  // (host/browser/page_shim.h).
  std::string AnswerPiecedCall(const std::string& prompt);
  // The answer to the text of a call, and to a call read.
  std::string AnswerText(std::string call);
  std::string AnswerCall(nlohmann::json body);
  // Clears the arguments of `body` once they are decoded.
  nlohmann::json CallObject(const std::string& object, const std::string& method,
                            nlohmann::json& body);
  void Fulfil(const std::string& requestId, int status, const std::string& contentType,
              const std::string& body, bool crossOrigin);
  void Fail(const std::string& requestId);

  std::shared_ptr<DevtoolsConnection> m_connection;
  std::string m_target;
  std::string m_session;
  std::unique_ptr<ScriptThread> m_scriptThread;

  std::mutex m_mutex;
  Load m_load = Load::Ready;
  std::atomic<bool> m_gone{false};
  IUnknown* m_callContext = nullptr;
  IQuorBrowserResourceLoader* m_loader = nullptr;  // one reference
  std::map<std::string, IQuorV8Object*> m_objects;  // one reference each, by name
  CallInProgress* m_call = nullptr;
  // The set-up commands sent without waiting that have not been answered, whether one failed,
  // and the navigation asked for meanwhile, sent once they all are.
  int m_setupUnanswered = 0;
  bool m_setupFailed = false;
  std::optional<std::string> m_navigationAfterSetup;
  // The loader of the document being navigated to (empty until the navigation is answered), the
  // loaders of the main frame's documents committed since it was asked for, and whether its own
  // is among them: from then on, a load event is its document's (or one that replaced it).
  std::string m_navigationLoader;
  std::vector<std::string> m_committedLoaders;
  bool m_navigationCommitted = false;
  // Scripts given without waiting while the page loaded, in order, and whether the script
  // thread sends them now; then the ids of those sent, whose answers are still to be read.
  std::vector<std::string> m_keptScripts;
  bool m_sendingKeptScripts = false;
  std::vector<int> m_unwaitedScripts;
  // The call whose text argument is to be kept, and the value kept (one reference).
  std::string m_keepCall;
  std::size_t m_keepIndex = 0;
  IQuorV8Variant* m_keptText = nullptr;
  DWORD m_keptTextWaiter = 0;  // the thread in WaitForKeptText, woken when the text is kept
  CallPieces m_callPieces;
};

}  // namespace PendrelBrowser
