/*
 * Asks a plot's page for its printable SVG and runs the request's action once, on the first SetSVG
 * notice meant for it. Listen attaches to the plot model's subject. The event table sends each
 * SetSVG notice through InvokeOnSetSvg to OnSetSvg, which detaches before it calls the derived
 * Run. Failures are recorded in m_done and m_failed. Debug text and message boxes are chosen by
 * the action name given at construction.
 */
#include "plotengine/tasks/etch_svg_request.h"

#include <exception>
#include <string>

#include "controls/dialogs/message_owner.h"
#include "core/branded_strings.h"
#include "core/utf_codec.h"
#include "hostframework/this_module.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"
#include "plotengine/markup/plot_script_calls.h"

namespace Quor {
namespace {

LONG InvokeOnSetSvg(void* object, const TarnEventCall& call) {
  const auto* answer = reinterpret_cast<const EtchSvgPayload*>(call.parameters);
  // A notice without parameters is not handled, and 1 is returned instead of 0.
  if (!answer) return 1;
  static_cast<EtchSvgRequest*>(object)->OnSetSvg(*answer);
  return 0;
}

}  // namespace

TARN_DEFINE_EVENT_TABLE(EtchSvgRequest, TarnEventHandlerBase,
    TarnEventTableEntry{kTarnEventNotice, 0, 0, 0, 0, &EtchSetSvgType::IdPointer, nullptr,
                        &InvokeOnSetSvg})

EtchSvgRequest::~EtchSvgRequest() { StopListening(); }

HRESULT EtchSvgRequest::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Only these two interfaces are served. On failure *object has already been cleared to null.
  if (iid != IUnknown::iid && iid != IObserver::iid) return E_NOINTERFACE;
  *object = static_cast<IObserver*>(this);
  AddRef();
  return S_OK;
}

ULONG EtchSvgRequest::AddRef() { return InternalAddRef(); }

ULONG EtchSvgRequest::Release() {
  const ULONG count = InternalRelease();
  // The count was copied before the delete, so returning it does not touch the freed object.
  if (count == 0) delete this;
  return count;
}

void EtchSvgRequest::Listen(ISubject* subject) {
  // Any earlier subject is detached first, so a request never listens on two subjects. A null
  // subject leaves it not listening.
  StopListening();
  if (!subject) return;
  m_subject = ComPtr<ISubject>(subject);
  subject->AttachObserver(this, 0);
}

void EtchSvgRequest::StopListening() {
  if (!m_subject) return;
  m_subject->DetachObserver(this);
  m_subject.Clear();
}

void EtchSvgRequest::OnSetSvg(const EtchSvgPayload& answer) {
  // An empty m_subject marks a request that already acted, or never listened, so every later
  // answer is ignored here.
  if (!m_subject || !IsAnswer(answer)) return;
  // The notice's sender may hold the last other reference.
  ComPtr<EtchSvgRequest> self(this);
  StopListening();
  if (!answer.svg) {
    m_failed = true;
    WriteFailure("the plot gave no SVG");
    return;
  }
  try {
    // Straight to UTF-8: a String of the text would be a second UTF-16 copy of a plot's
    // megabytes, alive while the action runs.
    m_done = Run(Utf16ToUtf8(answer.svg, std::char_traits<WCHAR>::length(answer.svg)));
    // Run returning false fails the request without a message box; only a throw reaches the user.
    m_failed = !m_done;
  } catch (const std::exception& error) {
    m_done = false;
    m_failed = true;
    ReportFailure(error.what());
  } catch (...) {
    m_done = false;
    m_failed = true;
    ReportFailure("unknown error");
  }
}

UINT EtchSvgRequest::FailureText() const {
  // Copied to std::string so that == compares the text, not the pointers. Any action other than
  // "print" or "copy" gets the save text.
  const std::string action = m_action;
  if (action == "print") return kPrintFailedText;
  return action == "copy" ? kCopyFailedText : kSaveFailedText;
}

void EtchSvgRequest::WriteFailure(const std::string& reason) const {
  // For example: "The plot's copy failed: the plot gave no SVG".
  const String text = String::FromUtf8("The plot's " + std::string(m_action) + " failed: " + reason + "\n");
  OutputDebugStringW(text.c_str());
}

void EtchSvgRequest::ReportFailure(const std::string& reason) const {
  WriteFailure(reason);
  String told = LoadResourceString(ExtLib::OwnResourceModule(), FailureText(), true);
  told += u"\n";
  told += String::FromUtf8(reason);
  QuorControls::ShowApplicationMessage(told.c_str(), MB_ICONERROR);
}

String SvgRequestScript(const std::string& plotId, const std::string& userData) {
  std::string script;
  BuildCopyCall(plotId, userData, script);
  return String::FromUtf8(script);
}

// `browser` must not be null; it is used unchecked. The reference GetInterface hands out is
// released once the script has been passed to the browser.
void RequestPlotSvg(IQuorBrowser* browser, const std::string& plotId, const std::string& userData) {
  IQuorString* script = SvgRequestScript(plotId, userData).GetInterface();
  browser->ExecuteScript(script);
  script->Release();
}

}  // namespace Quor
