/*
 * Keeps the class objects that modules register, each stored with the type word asked once at
 * registration and a flag set when the class is in the save-as category. RegisterClassObject asks
 * for the type, stores the class through Add under m_mutex, and initialises a newly added class as
 * a document class and as a view class if it answers those interfaces. FindClassObject searches
 * only the classes that are not save-as classes. CreateObject and CreateAggregatedObject try the
 * host's own objects first and then the makers in host_object_makers. RevokeClassObject and Reset
 * move references out of the list so that they are released after the lock.
 */
#include "host/framework/host_class_registry.h"

#include <algorithm>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_object_makers.h"
#include "host/framework/host_objects.h"
#include "platform/pendrel/documents.h"
#include "platform/pendrel/file_save_as.h"
#include "platform/pendrel/view_classes.h"

namespace Tarn {

namespace {

constexpr const char* kHostClassRegistryService = "ClassRegistry";

// Initialises the class object when it is a class of kind C.
template <class C>
void Initialise(ITarnClassObject* classObject, const char* call, DWORD type) {
  C* typed = nullptr;
  // A failed QueryInterface means the class is not of kind C, and it is skipped without a log
  // entry. `held` releases the added reference when the function returns.
  if (FAILED(classObject->QueryInterface(C::iid, reinterpret_cast<void**>(&typed)))) return;
  HeldReference<C> held(typed);
  RecordCall(kHostClassRegistryService, call, "type=" + HexWord(type));
  typed->Initialise(0);
}

}  // namespace

HRESULT HostClassRegistry::RegisterClassObject(ITarnClassObject* classObject) {
  return Guarded([&] {
    if (!classObject) {
      RecordCall(kHostClassRegistryService, "RegisterClassObject", "classObject=null");
      return E_POINTER;
    }
    DWORD type = 0;
    // The type is asked only here, and Add stores it with the registration.
    const HRESULT typeResult = classObject->GetTypeId(&type);
    RecordCall(kHostClassRegistryService, "RegisterClassObject",
               SUCCEEDED(typeResult) ? "type=" + HexWord(type) : "type=unknown");
    // A class that cannot name its type could never be found.
    if (FAILED(typeResult)) return typeResult;
    // Only S_OK counts as membership in the save-as category, and an S_FALSE answer means the
    // class is not a save-as class.
    const bool savesAs = classObject->IsCategory(CATID_TarnFileSaveAsClass) == S_OK;
    const HRESULT added = Add(classObject, type, savesAs);
    // Document and view classes are initialised as they arrive: they register their menus
    // and commands and fetch their command services.
    if (added == S_OK) {
      // A class registered a second time gets S_FALSE from Add and is not initialised again. Both
      // kinds are tried, so a class answering both interfaces is initialised once as each.
      Initialise<ICustomDocClass>(classObject, "InitialiseDocumentClass", type);
      Initialise<IDocViewClass>(classObject, "InitialiseViewClass", type);
    }
    return added;
  });
}

HRESULT HostClassRegistry::FindClassObject(DWORD type, ITarnClassObject** classObject) {
  return Guarded([&] {
    RecordCall(kHostClassRegistryService, "FindClassObject", "type=" + HexWord(type));
    if (!classObject) return E_POINTER;
    *classObject = nullptr;
    std::lock_guard lock(m_mutex);
    for (const Registration& registration : m_registrations) {
      // Add allows only one non-save-as registration per type, so the first match is the only one.
      if (registration.type == type && !registration.savesAs) {
        *classObject = Hold(registration.classObject.get()).release();
        return S_OK;
      }
    }
    return REGDB_E_CLASSNOTREG;
  });
}

HRESULT HostClassRegistry::CreateAggregatedObject(IUnknown* outer, DWORD type, REFIID iid,
                                                  void** object) {
  return Guarded([&] {
    RecordCall(kHostClassRegistryService, "CreateAggregatedObject",
               "outer=" + Presence(outer) + ", type=" + HexWord(type));
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) {
      // An aggregate maker for the type decides first. Any result other than REGDB_E_CLASSNOTREG,
      // success or failure, is returned as it stands.
      const HRESULT made = MakeAggregateOfMakers(type, outer, iid, object);
      if (made != REGDB_E_CLASSNOTREG) return made;
      // The host's services are process-wide: none of them can live inside another object.
      return HostObjectOfType(type) || MakersAnswer(type) ? CLASS_E_NOAGGREGATION : REGDB_E_CLASSNOTREG;
    }
    // Without an outer object, this call makes the same objects that CreateObject does.
    return MakeHostObject(type, iid, object);
  });
}

HRESULT HostClassRegistry::RevokeClassObject(ITarnClassObject* classObject) {
  return Guarded([&] {
    RecordCall(kHostClassRegistryService, "RevokeClassObject",
               "classObject=" + Presence(classObject));
    if (!classObject) return E_POINTER;
    HeldReference<ITarnClassObject> revoked;
    {
      std::lock_guard lock(m_mutex);
      auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                             [&](const Registration& r) { return r.classObject.get() == classObject; });
      if (it == m_registrations.end()) return E_INVALIDARG;
      // Moving the reference into `revoked` keeps the class alive past the erase.
      revoked = std::move(it->classObject);
      m_registrations.erase(it);
    }
    // Released outside the lock: the last release may run the module's destructor.
    return S_OK;
  });
}

HRESULT HostClassRegistry::CreateObject(DWORD type, REFIID iid, void** object) {
  return Guarded([&] {
    RecordCall(kHostClassRegistryService, "CreateObject", "type=" + HexWord(type));
    if (!object) return E_POINTER;
    *object = nullptr;
    return MakeHostObject(type, iid, object);
  });
}

void HostClassRegistry::Reset() {
  std::vector<Registration> dropped;
  {
    std::lock_guard lock(m_mutex);
    // The registrations are destroyed when `dropped` goes out of scope, after the lock is
    // released.
    dropped.swap(m_registrations);
  }
}

std::vector<HeldReference<ITarnClassObject>> HostClassRegistry::ClassObjects() {
  std::lock_guard lock(m_mutex);
  std::vector<HeldReference<ITarnClassObject>> objects;
  for (const Registration& registration : m_registrations) {
    // Each entry holds its own reference, so the caller can use the objects after the lock is
    // released.
    objects.push_back(Hold(registration.classObject.get()));
  }
  return objects;
}

HRESULT HostClassRegistry::Add(ITarnClassObject* classObject, DWORD type, bool savesAs) {
  std::lock_guard lock(m_mutex);
  for (const Registration& registration : m_registrations) {
    // Registering the same object again changes nothing and returns S_FALSE. Example: a save-as
    // class and a document class with type word 0x10 can both register, but a second document
    // class with 0x10 gets E_INVALIDARG.
    if (registration.classObject.get() == classObject) return S_FALSE;
    // One class per type word, or finding by type would depend on registration order.
    if (registration.type == type && !savesAs && !registration.savesAs) return E_INVALIDARG;
  }
  m_registrations.push_back({type, savesAs, Hold(classObject)});
  return S_OK;
}

HRESULT HostClassRegistry::MakeHostObject(DWORD type, REFIID iid, void** object) {
  // A host object of the type takes precedence, and its QueryInterface result is returned without
  // trying the makers.
  if (IUnknown* hostObject = HostObjectOfType(type)) return hostObject->QueryInterface(iid, object);
  return MakeObjectOfMakers(type, iid, object);
}

}  // namespace Tarn
