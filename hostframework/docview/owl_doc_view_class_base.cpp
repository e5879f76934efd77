/*
 * Keeps the fixed facts of a view class and answers the host's questions about them. A host-made
 * inner object, aggregated at construction when the registry can make one, answers the interfaces
 * the class itself lacks. Initialise reaches that inner part through the class's own
 * QueryInterface, then calls the derived class's RegisterCommands. The view count is a plain
 * counter the host raises and lowers, never below zero.
 */
#include "hostframework/docview/owl_doc_view_class_base.h"

#include "core/com_call_guard.h"
#include "hostframework/host_services.h"
#include "platform/pendrel/framework_ids.h"
#include "platform/win32/interlocked.h"

OwlDocViewClassBase::OwlDocViewClassBase(DWORD typeWord, Quor::String displayName,
                                         const GUID* category, DWORD flags,
                                         Quor::String className)
    : m_typeWord(typeWord),
      m_displayName(std::move(displayName)),
      m_className(className.IsEmpty() ? m_displayName : std::move(className)),
      m_category(category),
      m_flags(flags) {
  // The outer object must exist before the host part can aggregate onto it.
  CreateHostPart();
}

OwlDocViewClassBase::~OwlDocViewClassBase() = default;

void OwlDocViewClassBase::CreateHostPart() {
  ITarnClassRegistry* registry = GetTarnClassRegistry();
  // Without a registry or a factory the class runs without a host part, and QueryInterface answers
  // only for itself.
  if (!registry) return;
  Quor::ComPtr<IPendrelViewClassFactory> factory;
  registry->CreateObject(kTarnTypeViewClassFactory, IPendrelViewClassFactory::iid,
                         Quor::ComPtrOut<IPendrelViewClassFactory>::Bind(factory));
  if (!factory) return;
  // The part counts on this object, which is still being made: hold it while the part is made,
  // so that the count only goes up and down again.
  InterlockedIncrement(&m_refCount);
  // The class passes itself as the outer object, so the host part's interfaces answer with the
  // class's identity.
  factory->CreateInner(static_cast<IDocViewClass*>(this), Quor::ComPtrOut<IUnknown>::Bind(m_inner));
  InterlockedDecrement(&m_refCount);
}

HRESULT OwlDocViewClassBase::QueryInterface(REFIID iid, void** object) {
  const HRESULT own = SimpleUnknownImp1<IDocViewClass>::QueryInterface(iid, object);
  // Only E_NOINTERFACE falls through to the host part; any other answer of the class's own stands.
  if (own != E_NOINTERFACE || !m_inner) return own;
  return m_inner->QueryInterface(iid, object);
}

HRESULT OwlDocViewClassBase::GetTypeId(DWORD* type) {
  if (!type) return E_POINTER;
  *type = m_typeWord;
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetCategoryId(GUID* category) {
  if (!category) return E_POINTER;
  *category = m_category ? *m_category : GUID{};
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetClassName(IQuorString** name) {
  if (!name) return E_POINTER;
  *name = m_className.IsEmpty() ? nullptr : m_className.GetInterface();
  return S_OK;
}

HRESULT OwlDocViewClassBase::IsCategory(REFGUID category) {
  if (!m_category) return S_FALSE;
  // The address test spares the comparison when the caller passes the class's own GUID.
  return &category == m_category || category == *m_category ? S_OK : S_FALSE;
}

HRESULT OwlDocViewClassBase::GetDisplayName(BSTR* name) {
  // A null out place is no error: the caller asked for nothing.
  if (!name) return S_OK;
  // Whatever `*name` held is freed, so it must be null or a BSTR the caller owns.
  SysFreeString(*name);
  *name = nullptr;
  if (!m_displayName.IsEmpty()) *name = SysAllocString(m_displayName.ToStdWString().c_str());
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = m_flags;
  return S_OK;
}

HRESULT OwlDocViewClassBase::Initialise(DWORD argument) {
  return Quor::GuardedCall([&] {
    Quor::ComPtr<ITarnViewClassHost> host;
    // Goes through this class's QueryInterface, so it finds ITarnViewClassHost in the aggregated
    // host part.
    QueryInterface(ITarnViewClassHost::iid, Quor::ComPtrOut<ITarnViewClassHost>::Bind(host));
    if (host) host->Initialise(argument);
    // Runs even when there is no host part to initialise.
    RegisterCommands(argument);
    return S_OK;
  });
}

HRESULT OwlDocViewClassBase::AddViewRef(DWORD) {
  ++m_viewCount;
  return S_OK;
}

HRESULT OwlDocViewClassBase::ReleaseViewRef(DWORD) {
  // A release without its add would wrap the count round to four billion open views.
  if (m_viewCount) --m_viewCount;
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetViewCount(DWORD, DWORD* count) {
  if (!count) return E_POINTER;
  *count = m_viewCount;
  return S_OK;
}

HRESULT OwlDocViewClassBase::CreateView(ITarnViewSite*, IUnknown*, IDocView2** view) {
  if (view) *view = nullptr;
  return E_NOTIMPL;
}

HRESULT OwlDocViewClassBase::EnumInterfaces(IEnumInterface** interfaces) {
  if (interfaces) *interfaces = nullptr;
  return E_NOTIMPL;
}
