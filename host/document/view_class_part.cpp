#include "host/document/view_class_part.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "platform/pendrel/class_registry.h"
#include "platform/win32/interlocked.h"

namespace PendrelHost {

namespace {
constexpr const char* kService = "ViewClassPart";
}

ViewClassPart::ViewClassPart(IUnknown* outer) : m_outer(outer), m_inner(this) {}

HRESULT ViewClassPart::QueryInterface(REFIID iid, void** object) {
  return m_outer->QueryInterface(iid, object);
}

ULONG ViewClassPart::AddRef() { return m_outer->AddRef(); }

ULONG ViewClassPart::Release() { return m_outer->Release(); }

HRESULT ViewClassPart::InnerQueryInterface(REFIID iid, void** object) {
  if (iid == ITarnViewClassHost::iid) {
    // The face counts on the outer object, as every face of an aggregated part does.
    *object = static_cast<ITarnViewClassHost*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ViewClassPart::InnerAddRef() { return ULONG(InterlockedIncrement(&m_refCount)); }

ULONG ViewClassPart::InnerRelease() {
  const LONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  return ULONG(count);
}

HRESULT ViewClassPart::Initialise(DWORD argument) {
  return Tarn::Guarded([&] {
    DWORD type = 0;
    ITarnClassObject* classObject = nullptr;
    if (SUCCEEDED(m_outer->QueryInterface(ITarnClassObject::iid,
                                          reinterpret_cast<void**>(&classObject)))) {
      classObject->GetTypeId(&type);
      classObject->Release();
    }
    Tarn::RecordCall(kService, "Initialise",
                     "type=" + Tarn::HexWord(type) + ", argument=" + Tarn::HexWord(argument));
    return S_OK;
  });
}

HRESULT ViewClassFactory::CreateInner(IUnknown* outer, IUnknown** inner) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall("ViewClassFactory", "CreateInner", "outer=" + Tarn::Presence(outer));
    if (!inner) return E_POINTER;
    *inner = nullptr;
    // The part exists only inside a class object.
    if (!outer) return CLASS_E_NOAGGREGATION;
    *inner = (new ViewClassPart(outer))->Inner();
    return S_OK;
  });
}

}  // namespace PendrelHost
