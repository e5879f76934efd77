/*
 * Registers, a single time per process, the makers the class registry calls to build the document
 * site, the document and view class factories, the calculation part with the output factories it
 * asks for, and the empty data document. The two makers defined here run their work inside
 * Tarn::Guarded and return whatever QueryInterface returns for the requested interface.
 */
#include "host/document/document_objects.h"

#include <mutex>

#include "host/document/calc_part.h"
#include "host/document/data_document.h"
#include "host/document/document_class_part.h"
#include "host/document/document_site.h"
#include "host/document/view_class_part.h"
#include "host/framework/guarded_call.h"
#include "host/framework/held_reference.h"
#include "host/framework/host_object_makers.h"
#include "platform/pendrel/device_sampling.h"
#include "platform/pendrel/framework_ids.h"

namespace PendrelHost {

namespace {

// Shared by the three factory-style registrations. The DWORD argument is ignored, and the caller's
// iid alone decides which interface comes back.
template <class Object>
HRESULT MakeObject(DWORD, REFIID iid, void** object) {
  return Tarn::Guarded([&] {
    // Made with one reference, which the caller's interface takes over or the object loses.
    Tarn::HeldReference<Object> made(new Object);
    return made->QueryInterface(iid, object);
  });
}

HRESULT MakeEmptyDataDocument(DWORD, REFIID iid, void** object) {
  // The empty document is opened afresh on each call. The caller's interface comes from it, and
  // the held reference is dropped when the lambda returns.
  return Tarn::Guarded([&] {
    const Tarn::HeldReference<IUnknown> document = OpenEmptyDocument();
    return document->QueryInterface(iid, object);
  });
}

}  // namespace

void AddDocumentObjectMakers() {
  static std::once_flag once;
  // std::call_once makes repeated or racing calls from documents that open at the same time
  // register each maker only once.
  std::call_once(once, [] {
    Tarn::AddHostTypeMaker(kTarnTypeDocumentObject, MakeObject<DocumentSite>);
    Tarn::AddHostTypeMaker(kTarnTypeDocumentClassObject, MakeObject<DocumentClassFactory>);
    Tarn::AddHostTypeMaker(kTarnTypeViewClassFactory, MakeObject<ViewClassFactory>);
    Tarn::AddHostAggregateMaker(CalcPartType(), MakeCalcPart);
    Tarn::AddHostInterfaceMaker(IPendrelOutputFactory::iid, MakeOutputFactory);
    Tarn::AddHostTypeMaker(kTarnTypeEmptyDataDocument, MakeEmptyDataDocument);
  });
}

}  // namespace PendrelHost
