/*
 * Ties a view to its document and to the host's view site. The view adds itself to the document on
 * construction and removes itself on destruction, when the document offers ITarnViewDocument.
 * Closing goes through LeaveSite, which lets the site forget the view once. DocWindowViewBase
 * first asks the host window to close, then drops its own window. It makes that window through the
 * derived type's MakeViewWindow and reports its own making and destruction through its
 * COMDebugClass member.
 */
#include "hostframework/docview/doc_view_base.h"

#include <utility>

#include "platform/pendrel/framework_ids.h"

namespace {

// Adds the reference an out parameter hands to its caller; a null pointer passes through as null.
template <class T>
T* WithReference(T* object) {
  if (object) object->AddRef();
  return object;
}

}  // namespace

// A document without ITarnViewDocument takes the view unannounced, and the destructor then finds
// nothing to tell either.
DocViewBase::DocViewBase(IUnknown* document, ITarnViewSite* site)
    : m_document(document), m_site(site) {
  Quor::ComPtr<ITarnViewDocument> viewDocument;
  if (document) {
    document->QueryInterface(ITarnViewDocument::iid,
                             Quor::ComPtrOut<ITarnViewDocument>::Bind(viewDocument));
  }
  if (viewDocument) viewDocument->AddView(static_cast<IDocView2*>(this));
}

// m_document is still held here, so the document can be told before its reference goes.
DocViewBase::~DocViewBase() {
  if (!m_document) return;
  Quor::ComPtr<ITarnViewDocument> viewDocument;
  m_document->QueryInterface(ITarnViewDocument::iid,
                             Quor::ComPtrOut<ITarnViewDocument>::Bind(viewDocument));
  if (viewDocument) viewDocument->RemoveView(static_cast<IDocView2*>(this));
}

HRESULT DocViewBase::GetTitle(BSTR* title) {
  // S_FALSE with a null title: the base view has no title of its own.
  if (title) *title = nullptr;
  return S_FALSE;
}

HRESULT DocViewBase::CanClose(VARIANT_BOOL* canClose) {
  // Without a site `canClose` is left as the caller set it; the result is S_OK either way.
  if (m_site) m_site->CanCloseView(static_cast<IDocView2*>(this), canClose);
  return S_OK;
}

void DocViewBase::LeaveSite() {
  // Cleared as it is released: a second close must not call a site it no longer holds.
  Quor::ComPtr<ITarnViewSite> site = std::exchange(m_site, {});
  if (site) site->RemoveView(static_cast<IDocView2*>(this));
}

HRESULT DocViewBase::Close() {
  LeaveSite();
  return S_OK;
}

HRESULT DocViewBase::SetViewId(DWORD id) {
  m_viewId = id;
  return S_OK;
}

HRESULT DocViewBase::GetViewId(DWORD* id) {
  if (!id) return E_POINTER;
  *id = m_viewId;
  return S_OK;
}

HRESULT DocViewBase::GetViewKey(DWORD key[2]) {
  if (!key) return E_POINTER;
  // Stays 0 when there is no document or it lacks ITarnViewDocument.
  key[0] = 0;
  Quor::ComPtr<ITarnViewDocument> viewDocument;
  if (m_document) {
    m_document->QueryInterface(ITarnViewDocument::iid,
                               Quor::ComPtrOut<ITarnViewDocument>::Bind(viewDocument));
  }
  if (viewDocument) viewDocument->GetKeyValue(&key[0]);
  // Instance in the high half, id in the low: instance 2 and id 5 give 0x00020005.
  key[1] = (m_viewInstance << 16) | m_viewId;
  return S_OK;
}

HRESULT DocViewBase::Activate() {
  Quor::ComPtr<ITarnViewActivation> activation;
  if (m_document) {
    m_document->QueryInterface(ITarnViewActivation::iid,
                               Quor::ComPtrOut<ITarnViewActivation>::Bind(activation));
  }
  if (activation) activation->ActivateView(static_cast<IDocView2*>(this));
  if (m_site) m_site->ActivateView(static_cast<IDocView2*>(this));
  return S_OK;
}

HRESULT DocViewBase::GetDocument(IUnknown** document) {
  if (!document) return E_POINTER;
  *document = WithReference(m_document.Get());
  return S_OK;
}

HRESULT DocViewBase::GetViewSite(ITarnViewSite** site) {
  if (!site) return E_POINTER;
  *site = WithReference(m_site.Get());
  return S_OK;
}

HRESULT DocViewBase::GetViewInstance(DWORD* instance) {
  if (!instance) return E_POINTER;
  *instance = m_viewInstance;
  return S_OK;
}

HRESULT DocViewBase::SetViewInstance(DWORD instance) {
  m_viewInstance = instance;
  return S_OK;
}

DocWindowViewBase::DocWindowViewBase(IUnknown* document, ITarnViewSite* site)
    : DocViewBase(document, site) {
  // The base is fully made by now, so the tracker sees a complete view.
  m_tracker.Announce(kTarnTrackMade);
}

DocWindowViewBase::~DocWindowViewBase() { m_tracker.Announce(kTarnTrackDestroyed); }

HRESULT DocWindowViewBase::CreateClientWindow(ITarnHostWindow* hostWindow) {
  if (!hostWindow) return E_POINTER;
  // A second window is refused rather than replacing the first.
  if (m_window) return E_FAIL;
  HWND parent = nullptr;
  hostWindow->GetWindowHandle(&parent);
  std::unique_ptr<ViewWindow> window = MakeViewWindow(parent);
  if (!window) return E_FAIL;
  // The host window is held only once a window exists, so a failed make leaves neither behind.
  m_hostWindow = Quor::ComPtr<ITarnHostWindow>(hostWindow);
  m_window = std::move(window);
  return S_OK;
}

HRESULT DocWindowViewBase::DestroyClientWindow() {
  m_window.reset();
  m_hostWindow.Clear();
  return S_OK;
}

HRESULT DocWindowViewBase::CanClose(VARIANT_BOOL* canClose) {
  if (!canClose) return E_POINTER;
  *canClose = VARIANT_FALSE;
  // `canClose` was set to FALSE first, so a missing or refusing window leaves a definite answer.
  if (!m_window || !m_window->CanClose()) return S_FALSE;
  if (Site()) Site()->CanCloseView(static_cast<IDocView2*>(this), canClose);
  return *canClose == VARIANT_TRUE ? S_OK : S_FALSE;
}

HRESULT DocWindowViewBase::Close() {
  // A view already closed reports success without asking the host window again.
  if (m_closed) return S_OK;
  if (m_hostWindow) {
    const HRESULT refused = m_hostWindow->Close();
    // Any answer other than S_OK, S_FALSE included, leaves the view open and the close may be
    // tried again.
    if (refused != S_OK) return refused;
  }
  // The host window goes before the view's window, and the site is left last.
  m_hostWindow.Clear();
  m_closed = true;
  m_window.reset();
  LeaveSite();
  return S_OK;
}
