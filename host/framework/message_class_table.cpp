/*
 * Keeps message class objects under folded names so that FindMessageClass can hand one back by
 * name. Registering asks the class for its name, folds it and adds it through Add, which holds a
 * reference to each class. Add and the lookups share one mutex, and Reset drops every
 * registration.
 */
#include "host/framework/message_class_table.h"

#include <algorithm>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"
#include "host/framework/name_folding.h"

namespace Tarn {

namespace {

constexpr const char* kMessageClassTableService = "MessageFactory";

}  // namespace

HRESULT MessageClassTable::RegisterMessageClass(IMsgIdMessageClassObject* messageClass) {
  return Guarded([&] {
    if (!messageClass) {
      // A null class is logged and refused before any name is read.
      RecordCall(kMessageClassTableService, "RegisterMessageClass", "messageClass=null");
      return E_POINTER;
    }
    IQuorString* name = nullptr;
    const HRESULT nameResult = messageClass->GetName(&name);
    // Takes over the reference GetName returned, so it is released on every return path below.
    HeldReference<IQuorString> heldName(name);
    RecordCall(kMessageClassTableService, "RegisterMessageClass", "name=" + QuotedText(name));
    // A class without a name could never be found.
    if (FAILED(nameResult)) return nameResult;
    // A call that succeeded but gave no name is refused as well.
    if (!name) return E_INVALIDARG;
    return Add(messageClass, FoldedName(TextOf(name)));
  });
}

HRESULT MessageClassTable::FindMessageClass(IQuorString* name,
                                            IMsgIdMessageClassObject** messageClass) {
  return Guarded([&] {
    RecordCall(kMessageClassTableService, "FindMessageClass", "name=" + QuotedText(name));
    if (!messageClass) return E_POINTER;
    *messageClass = nullptr;
    if (!name) return E_POINTER;
    const std::u16string wanted = FoldedName(TextOf(name));
    std::lock_guard lock(m_mutex);
    for (const Registration& registration : m_registrations) {
      // Names are unique, so the scan finds at most one match. The caller gets a reference of its
      // own.
      if (registration.foldedName == wanted) {
        *messageClass = Hold(registration.messageClass.get()).release();
        return S_OK;
      }
    }
    return REGDB_E_CLASSNOTREG;
  });
}

void MessageClassTable::Reset() {
  // Registrations are swapped out under the lock and released outside it.
  std::vector<Registration> dropped;
  {
    std::lock_guard lock(m_mutex);
    dropped.swap(m_registrations);
  }
}

HRESULT MessageClassTable::Add(IMsgIdMessageClassObject* messageClass, std::u16string foldedName) {
  std::lock_guard lock(m_mutex);
  for (const Registration& registration : m_registrations) {
    // Checks run per registration in order: if an earlier entry has the same name for another
    // class, E_INVALIDARG comes back before a later entry for the same object can give S_FALSE.
    if (registration.messageClass.get() == messageClass) return S_FALSE;
    // Two classes under one name would make finding by name a matter of registration order.
    if (registration.foldedName == foldedName) return E_INVALIDARG;
  }
  m_registrations.push_back({std::move(foldedName), Hold(messageClass)});
  return S_OK;
}

}  // namespace Tarn
