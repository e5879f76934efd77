/*
 * Forwards each command call to the command handler of the class's module document inside the
 * active data document. ActiveHandler reads the type id from the outer class object, asks the
 * active HostedDocument for its module of that type, and queries that module for
 * ITarnCommandHandler. The three command methods wrap the returned reference in a HeldReference,
 * so it is released after the call. DocumentClassFactory creates the part only as an inner object
 * of an aggregate.
 */
#include "host/document/document_class_part.h"

#include "host/document/hosted_document.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/held_reference.h"

namespace PendrelHost {

ITarnCommandHandler* DocumentClassPart::ActiveHandler() {
  HostedDocument* active = ActiveDocument();
  if (!active) return nullptr;
  // The class object is reached through the outer unknown, and its reference is released as soon
  // as the type id has been read.
  ITarnClassObject* classObject = nullptr;
  if (FAILED(Outer()->QueryInterface(ITarnClassObject::iid,
                                     reinterpret_cast<void**>(&classObject)))) {
    return nullptr;
  }
  DWORD type = 0;
  classObject->GetTypeId(&type);
  classObject->Release();
  ICustomDocument2* document = active->ModuleOfType(type);
  ITarnCommandHandler* handler = nullptr;
  if (document) {
    // A failed query leaves handler null, so the callers report the command as not handled.
    document->QueryInterface(ITarnCommandHandler::iid, reinterpret_cast<void**>(&handler));
  }
  return handler;
}

LONG DocumentClassPart::OnCommand(DWORD id) {
  Tarn::HeldReference<ITarnCommandHandler> handler(ActiveHandler());
  // The handler's own result is passed back; 1 is returned when there is no handler.
  return handler ? handler->OnCommand(id) : 1;
}

LONG DocumentClassPart::OnCommandEnable(DWORD id, ITarnCommandState* state) {
  Tarn::HeldReference<ITarnCommandHandler> handler(ActiveHandler());
  return handler ? handler->OnCommandEnable(id, state) : 1;
}

LONG DocumentClassPart::OnCommandNotify(DWORD id, DWORD kind, DWORD a, DWORD b) {
  Tarn::HeldReference<ITarnCommandHandler> handler(ActiveHandler());
  return handler ? handler->OnCommandNotify(id, kind, a, b) : 1;
}

HRESULT DocumentClassFactory::CreateInner(IUnknown* outer, DWORD argument, IUnknown** inner) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall("DocumentClassFactory", "CreateInner",
                     "outer=" + Tarn::Presence(outer) + ", argument=" + Tarn::HexWord(argument));
    // Returning Inner() lets the outer class object own the part's lifetime, as COM aggregation
    // requires.
    if (!inner) return E_POINTER;
    *inner = nullptr;
    // The part exists only inside a class object.
    if (!outer) return CLASS_E_NOAGGREGATION;
    *inner = (new DocumentClassPart(outer))->Inner();
    return S_OK;
  });
}

}  // namespace PendrelHost
