/*
 * Opens, drives and closes one hosted view. The constructor finds the view class through the
 * framework's class registry and has it create the view at a ClosingViewSite. It then makes a
 * popup frame and asks the view's IClientWindow face to put its window in it. Every later call
 * (title, messages, notices, commands, size query) reaches the view by querying one of its faces
 * on demand. It does nothing, or gives an empty or zero answer, when the view lacks that face.
 * Close tears down in a fixed order and leaves m_view null, so a second Close, including the one
 * in the destructor, does nothing.
 */
#include "host/views/hosted_view.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/dll_get_class_object.h"
#include "host/framework/host_text.h"
#include "platform/pendrel/class_registry.h"
#include "platform/pendrel/commands.h"
#include "platform/pendrel/events.h"
#include "platform/pendrel/framework_ids.h"
#include "platform/pendrel/messages.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_object.h"
#include "platform/win32/window.h"

namespace PendrelHost {

namespace {

constexpr const char* kHostedViewService = "HostedView";

// Asks the framework's class-object entry for one of its interfaces; the pointer stays null when
// none is given, so each caller tests it before use.
template <class I>
Quor::ComPtr<I> FrameworkFace() {
  Quor::ComPtr<I> face;
  DllGetClassObject(CLSID_TarnFrameWork, I::iid, Quor::ComPtrOut<I>::Bind(face));
  return face;
}

// The host's place for the view: it lets the view close and forgets it.
class ClosingViewSite final : public SimpleUnknownImp1<ITarnViewSite> {
 public:
  // Every close is allowed; a null out pointer is skipped rather than refused.
  HRESULT CanCloseView(IUnknown*, VARIANT_BOOL* canClose) override {
    if (canClose) *canClose = VARIANT_TRUE;
    return S_OK;
  }
  // Only records the removal; the view's reference is dropped by HostedView::Close, not here.
  HRESULT RemoveView(IUnknown*) override {
    Tarn::RecordCall(kHostedViewService, "RemoveView");
    return S_OK;
  }
  HRESULT ActivateView(IUnknown*) override { return S_OK; }
};

// The frame as the view sees it.
class FrameWindow final : public SimpleUnknownImp1<ITarnHostWindow> {
 public:
  explicit FrameWindow(HWND window) : m_window(window) {}
  HRESULT GetWindowHandle(HWND* window) override {
    if (!window) return E_POINTER;
    *window = m_window;
    return S_OK;
  }
  HRESULT Close() override { return S_OK; }

 private:
  HWND m_window;
};

// Created on the stack in QueryCommand and read after OnCommandEnable returns; it starts disabled
// with no text, so a view that reports nothing reads as a disabled command.
class CommandState final : public SimpleUnknownImp1<ITarnCommandState, 1> {
 public:
  HRESULT Enable(VARIANT_BOOL enable) override {
    // Any value but VARIANT_FALSE counts as enabled, so a plain TRUE works as well as
    // VARIANT_TRUE.
    enabled = enable != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT SetCheck(LONG) override { return S_OK; }
  HRESULT SetText(IQuorString* shown) override {
    text = Tarn::TextOf(shown);
    return S_OK;
  }
  bool enabled = false;
  std::u16string text;
};

// Two steps: the registry must find a class object for the type word, and that object must also
// answer IDocViewClass; a miss at either step gives null, which the constructor takes as no view.
Quor::ComPtr<IDocViewClass> ViewClassOf(DWORD typeWord) {
  Quor::ComPtr<ITarnClassObject> found;
  if (auto registry = FrameworkFace<ITarnClassRegistry>()) {
    registry->FindClassObject(typeWord, Quor::ComPtrOut<ITarnClassObject>::Bind(found));
  }
  Quor::ComPtr<IDocViewClass> viewClass;
  if (found) found->QueryInterface(IDocViewClass::iid, Quor::ComPtrOut<IDocViewClass>::Bind(viewClass));
  return viewClass;
}

}  // namespace

HostedView::HostedView(DWORD typeWord, IUnknown* document, ViewFrameSize frameSize) {
  Tarn::RecordCall(kHostedViewService, "Open", "type=" + Tarn::HexWord(typeWord));
  Quor::ComPtr<IDocViewClass> viewClass = ViewClassOf(typeWord);
  // Each early return leaves a usable but partial object: no view, or a view without frame or
  // window; the other members check for what is there.
  if (!viewClass) return;
  m_site = Quor::ComPtr<ITarnViewSite>(new ClosingViewSite);
  viewClass->CreateView(m_site.Get(), document, Quor::ComPtrOut<IDocView2>::Bind(m_view));
  if (!m_view) return;
  // No parent window and a popup style, so the frame stands alone; its size is the requested one,
  // 800 by 600 pixels unless given.
  m_frame = std::make_unique<OWL::TWindow>(static_cast<OWL::TWindow*>(nullptr), u"view frame");
  m_frame->Attr.Style = WS_POPUP;
  m_frame->Attr.W = frameSize.width;
  m_frame->Attr.H = frameSize.height;
  if (!m_frame->Create()) return;
  Quor::ComPtr<ITarnHostWindow> frame(new FrameWindow(m_frame->GetHandle()));
  // HasWindow is true only when CreateClientWindow returns exactly S_OK; S_FALSE counts as no
  // window.
  if (auto window = Face<IClientWindow>()) {
    m_hasWindow = window->CreateClientWindow(frame.Get()) == S_OK;
  }
  FillFrame();
}

void HostedView::FillFrame() {
  RECT area{};
  // The view's window is taken to be the frame's first child; without a client window, or when the
  // client rectangle cannot be read, nothing moves.
  const HWND client = m_hasWindow ? GetWindow(Frame(), GW_CHILD) : nullptr;
  if (client && GetClientRect(Frame(), &area)) {
    MoveWindow(client, 0, 0, area.right - area.left, area.bottom - area.top, TRUE);
  }
}

void HostedView::Resize(ViewFrameSize frameSize) {
  if (!Frame()) return;
  // The frame is kept at position (0, 0) and only its size changes.
  MoveWindow(Frame(), 0, 0, frameSize.width, frameSize.height, TRUE);
  FillFrame();
}

HostedView::~HostedView() { Close(); }

template <class I>
Quor::ComPtr<I> HostedView::Face() const {
  Quor::ComPtr<I> face;
  // Queried afresh on each call, nothing cached; once Close has cleared the view, every face is
  // null.
  if (m_view) m_view->QueryInterface(I::iid, Quor::ComPtrOut<I>::Bind(face));
  return face;
}

void HostedView::Close() {
  if (!m_view) return;
  Tarn::RecordCall(kHostedViewService, "Close");
  // The view is told to close, then its window is destroyed through its client-window face, and
  // only then are references dropped: view, frame, and site last.
  m_view->Close();
  if (auto window = Face<IClientWindow>()) window->DestroyClientWindow();
  m_hasWindow = false;
  m_view.Clear();
  m_frame.reset();
  m_site.Clear();
}

std::u16string HostedView::Title() {
  if (!m_view) return {};
  BSTR title = nullptr;
  // The returned string is owned here: it is copied by its length, so embedded nulls survive, then
  // freed.
  m_view->GetTitle(&title);
  std::u16string text = title ? std::u16string(title, SysStringLen(title)) : std::u16string();
  SysFreeString(title);
  return text;
}

LONG HostedView::SendMessage(DWORD id, const void* parameters, DWORD bytes) {
  auto handler = Face<IMessageHandler>();
  Quor::ComPtr<ITarnMessageValueService> service;
  if (auto registry = FrameworkFace<ITarnClassRegistry>()) {
    registry->CreateObject(kTarnTypeMessageValueService, ITarnMessageValueService::iid,
                           Quor::ComPtrOut<ITarnMessageValueService>::Bind(service));
  }
  // Both the view's message handler and a message-value service are needed; lacking either,
  // nothing is sent and 0 is returned.
  if (!handler || !service) return 0;
  Quor::ComPtr<IMessage> message;
  service->CreateMessage(id, 0, 0, 0, 0, parameters, bytes, Quor::ComPtrOut<IMessage>::Bind(message));
  return message ? handler->HandleMessage(message.Get()) : 0;
}

void HostedView::Notify(DWORD eventId, const void* parameters) {
  if (auto observer = Face<IObserver>()) observer->OnNotify(nullptr, eventId, 0, parameters);
}

void HostedView::Command(DWORD id) {
  if (auto commands = Face<ITarnCommandHandler>()) commands->OnCommand(id);
}

bool HostedView::IsCommandEnabled(DWORD id) { return QueryCommand(id).enabled; }

ViewCommandState HostedView::QueryCommand(DWORD id) {
  // The state lives only for this call; a view without a command handler gives disabled with empty
  // text.
  CommandState state;
  if (auto commands = Face<ITarnCommandHandler>()) commands->OnCommandEnable(id, &state);
  return {state.enabled, state.text};
}

PendrelViewSize HostedView::PreferredSize() {
  PendrelViewSize size{0, 0};
  // The view fills the size in answer to the size-query notice; one that ignores it leaves {0, 0}.
  Notify(kHostViewSizeQuery, &size);
  return size;
}

}  // namespace PendrelHost
