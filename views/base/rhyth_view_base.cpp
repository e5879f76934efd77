/*
 * RhythViewBase is a view that hosts a plot window and routes the host's copy, print, save-image,
 * size and browser messages to it. The constructor finds the data document, its settings and host
 * document, and makes the plot. SetUpPlot must run after the window has a handle, since it creates
 * the plot control inside it and then observes the document's and the plot proxy's subjects.
 * Analysis notices first mark the view stale, then refresh plot data with flags derived from the
 * notice code. Markup reaches the plot through a throttle whose deferred callback is
 * SendDueMarkup.
 */
#include "views/base/rhyth_view_base.h"

#include "analysis/document/document_ids.h"
#include "analysis/module_strings.h"
#include "platform/pendrel/host_events.h"

namespace Rhyth {

namespace {

// String ids of the menu text prefixes; the view's title is appended after them.
constexpr UINT kCopyTextId = 193;
constexpr UINT kPrintTextId = 194;

// The view's browser command: (the view GUID's id << 16) | 0.
const DWORD* BrowserCommandId() {
  // Static, so the address handed to the event table stays valid for the program's life.
  static const DWORD id = ViewTypeWord(0);
  return &id;
}

using ViewRefreshNotice = TypeIdClass<&GUID_TarnViewFramework, 8>;

// The save-image message, whose parameter block is a path in UTF-16 ending in a NUL (the text
// stops at the block's end when the NUL is missing).
TarnEventTableEntry SaveImageEntry() {
  // The block's length bounds the scan, so a block without a NUL still yields a string: 10 bytes
  // give at most 5 units, and an odd trailing byte is ignored. A message without data returns 1
  // and saves nothing.
  constexpr TarnEventInvoker invoke = [](void* object, const TarnEventCall& call) -> LONG {
    DWORD bytes = 0;
    const void* block = call.message ? call.message->GetData(&bytes) : nullptr;
    if (!block) return 1;
    const auto* units = static_cast<const char16_t*>(block);
    std::size_t length = 0;
    while (length < bytes / sizeof(char16_t) && units[length] != u'\0') ++length;
    return static_cast<RhythViewBase*>(object)->OnSaveImageMsg(
        Quor::String(std::u16string(units, length).c_str()));
  };
  return {kTarnEventMessage, 0, 0xFFFF, 0, 0, &TarnConstantId<kHostSaveImageMsgId>, nullptr, invoke};
}

}  // namespace

TARN_DEFINE_EVENT_TABLE(RhythViewBase, ViewBase,
    SizeQueryEntry<RhythViewBase>(),
    EvCommand<&RhythViewBase::OnBrowserCommand>(&BrowserCommandId),
    EvCommandState<&RhythViewBase::EnableAlways>(&BrowserCommandId),
    EvMessage<&RhythViewBase::OnCopyMsg>(&TarnConstantId<kHostCopyMsgId>),
    EvMessage<&RhythViewBase::OnPrintMsg>(&TarnConstantId<kHostPrintMsgId>),
    SaveImageEntry(),
    EvMessage<&RhythViewBase::OnAcknowledgeMsg>(&TarnConstantId<kHostViewAcknowledgeMsgId>),
    EvNotice<&RhythViewBase::OnAnalysisChanging>(&AnalysisChangingMsg::IdPointer),
    EvNotice<&RhythViewBase::OnAnalysisChanged>(&AnalysisChangedMsg::IdPointer),
    EvNotice<&RhythViewBase::OnViewRefreshNotice>(&ViewRefreshNotice::IdPointer))

RhythViewBase::RhythViewBase(HWND parent, IUnknown* document, OWL::TModule* module)
    : ViewBase(nullptr, nullptr, nullptr, document, module),
      m_document(DocumentBehind(document)),
      m_throttle([this] { SendDueMarkup(); }) {
  SetParentHandle(parent);
  if (m_document) {
    m_settings = &m_document->GetSettings();
    // The plot binds its persist task to the document's site, which keeps the plot's
    // state messages with the data document and hands them back when the plot opens again.
    m_hostDocument = m_document->GetHostDocument();
  }
  m_plot = MakeViewPlot(m_hostDocument);
  Attr.Style |= WS_CLIPCHILDREN;
}

RhythViewBase::~RhythViewBase() {
  // Stops notices from reaching the view while its members are being destroyed.
  StopObserving();
  // The plot window goes first: it closes the browser while the view still exists.
  m_plot.reset();
}

void RhythViewBase::CleanupWindow() { StopObserving(); }

void RhythViewBase::Observe(ISubject* subject) { m_observed.Observe(*this, subject); }

void RhythViewBase::StopObserving() { m_observed.StopObserving(*this); }

LRESULT RhythViewBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles WM_SIZE first, so the plot is sized to the client rectangle it has just
  // updated.
  const LRESULT result = OWL::TWindow::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_plot) m_plot->SetBounds(GetClientRect());
  return result;
}

void RhythViewBase::SetUpPlot(const Quor::String& plotId) {
  if (m_plot) m_plot->CreateControl(GetHandle());
  // The document is observed even when no plot exists; the proxy subject and persist task need a
  // plot.
  if (m_document) Observe(m_document->NoticeSubject().Get());
  if (!m_plot) return;
  if (Quor::EtchProxyBase* proxy = m_plot->Proxy()) Observe(proxy->GetSubject());
  m_plot->CreatePersistTask(plotId);
}

void RhythViewBase::FirstRefresh() {
  const bool busy = m_document && m_document->IsHostBusy();
  // A busy host passes code 0 rather than 6 through the same path that analysis notices take.
  RefreshForCode(busy ? 0 : 6);
}

void RhythViewBase::GetUpdateFlags(DWORD code, DWORD& flags) {
  const NoticeUpdate update = UpdateForNoticeCode(code);
  flags |= update.flags;
  if (update.throttle == ThrottleChange::kRestart) m_throttle.Restart();
  if (update.throttle == ThrottleChange::kStop) m_throttle.Stop();
}

void RhythViewBase::RefreshForCode(DWORD code) {
  // Plot data is updated only while stale, but the view is marked up to date either way.
  if (!IsUpToDate()) {
    DWORD flags = 0;
    GetUpdateFlags(code, flags);
    UpdatePlotData(flags);
  }
  SetUpToDate();
}

LONG RhythViewBase::OnAnalysisChanging() {
  // Clears the up-to-date state, so the next RefreshForCode pulls new plot data.
  m_upToDate = 0;
  return 1;
}

LONG RhythViewBase::OnAnalysisChanged(DWORD code) {
  RefreshForCode(code);
  return 0;
}

bool RhythViewBase::SendMarkupThrottled(const Quor::String& markup) {
  // When the interval has not elapsed, nothing is sent and false is returned. Otherwise the send
  // time is recorded before the plot is asked, even without a plot.
  if (!m_throttle.Admit(GetMarkupInterval())) return false;
  m_throttle.MarkSent();
  return m_plot && m_plot->SetMarkup(markup);
}

void RhythViewBase::SendDueMarkup() {
  Quor::String markup;
  // When no markup can be built, nothing is sent and the throttle's last-send time stays
  // unchanged.
  if (!BuildMarkup(markup)) return;
  m_throttle.MarkSent();
  if (m_plot) m_plot->SetMarkup(markup);
}

void RhythViewBase::OnSizeQuery(PendrelViewSize* size) { *size = kPreferredViewSize; }

void RhythViewBase::OnBrowserCommand() {
  if (m_plot) m_plot->BrowserCommand();
}

LONG RhythViewBase::OnCopyMsg() {
  if (m_plot) {
    // The returned object is released at once; the view keeps no reference to it.
    if (IUnknown* task = m_plot->Copy()) task->Release();
  }
  return 0;
}

LONG RhythViewBase::OnPrintMsg() {
  if (m_plot) {
    if (IUnknown* job = m_plot->Print(GetTitle())) job->Release();
  }
  return 0;
}

LONG RhythViewBase::OnSaveImageMsg(const Quor::String& path) {
  if (m_plot && path.Length() > 0) m_plot->SaveImage(path);
  return 0;
}

Quor::String RhythViewBase::GetCopyMenuText() {
  Quor::String text = ModuleString(kCopyTextId);
  text += GetTitle();
  return text;
}

Quor::String RhythViewBase::GetPrintMenuText() {
  Quor::String text = ModuleString(kPrintTextId);
  text += GetTitle();
  return text;
}

}  // namespace Rhyth
