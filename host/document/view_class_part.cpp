/*
 * Implements the view class part and its factory. The factory makes a part only as the inner
 * object of an outer class object, and the part's Initialise logs the outer class's type word
 * together with the argument it was given.
 */
#include "host/document/view_class_part.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "platform/pendrel/class_registry.h"

namespace PendrelHost {

namespace {
constexpr const char* kService = "ViewClassPart";
}

HRESULT ViewClassPart::Initialise(DWORD argument) {
  return Tarn::Guarded([&] {
    // Stays 0 when the outer object gives no ITarnClassObject.
    DWORD type = 0;
    ITarnClassObject* classObject = nullptr;
    if (SUCCEEDED(Outer()->QueryInterface(ITarnClassObject::iid,
                                          reinterpret_cast<void**>(&classObject)))) {
      classObject->GetTypeId(&type);
      // Releases the reference QueryInterface added.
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
