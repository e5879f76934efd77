/*
 * Holds process-wide tables of makers in one Makers instance under one mutex: family makers by
 * GUID, and makers by fixed type code, by aggregate type and by interface. The Add functions write
 * to these tables. MakeObjectOfMakers tries a fixed code first, then a family whose GUID id equals
 * the high 16 bits of the type, and then an interface maker. Lookups take a maker's function
 * pointer under the lock and call the maker only after releasing it.
 */
#include "host/framework/host_object_makers.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "host/framework/framework_object.h"

namespace Tarn {

namespace {

struct Maker {
  GUID family;
  HostObjectMaker make;
};

struct TypeMaker {
  DWORD type;
  HostObjectMaker make;
};

struct AggregateMaker {
  DWORD type;
  HostAggregateMaker make;
};

struct InterfaceMaker {
  IID iid;
  HostObjectMaker make;
};

struct Makers {
  std::mutex mutex;
  std::vector<Maker> list;
  std::vector<TypeMaker> types;
  std::vector<AggregateMaker> aggregates;
  std::vector<InterfaceMaker> interfaces;
};

// Never destroyed: modules may still create objects while the process exits.
Makers& TheMakers() {
  static auto* makers = new Makers;
  return *makers;
}

// The maker of the fixed type code, or of the GUID that forms `type`, or null.
HostObjectMaker MakerOf(DWORD type) {
  // A fixed type code is checked before any family.
  std::vector<Maker> list;
  {
    std::lock_guard lock(TheMakers().mutex);
    for (const TypeMaker& maker : TheMakers().types) {
      if (maker.type == type) return maker.make;
    }
    // The family list is copied so that the lock is released before any id is asked.
    list = TheMakers().list;
  }
  // Ids are asked outside the lock: the id registry has a lock of its own.
  for (const Maker& maker : list) {
    // Example: a family whose GUID has id 0x12 answers type 0x00120003, because 0x00120003 >> 16
    // is 0x12. The first matching family in the order of addition wins.
    if (DWORD(FrameworkObject::Instance().IdOf(maker.family)) == type >> 16) return maker.make;
  }
  return nullptr;
}

}  // namespace

void AddHostObjectMaker(REFGUID family, HostObjectMaker maker) {
  // A null maker is ignored.
  if (!maker) return;
  Makers& makers = TheMakers();
  std::lock_guard lock(makers.mutex);
  const bool known = std::any_of(makers.list.begin(), makers.list.end(), [&](const Maker& m) {
    return m.family == family && m.make == maker;
  });
  // Only an identical pair is skipped. The same GUID with another maker adds a second entry, and
  // MakerOf finds the earlier one first.
  if (!known) makers.list.push_back({family, maker});
}

void AddHostTypeMaker(DWORD type, HostObjectMaker maker) {
  if (!maker) return;
  Makers& makers = TheMakers();
  std::lock_guard lock(makers.mutex);
  // Any earlier maker of the code is removed, so each code has at most one maker.
  std::erase_if(makers.types, [&](const TypeMaker& m) { return m.type == type; });
  makers.types.push_back({type, maker});
}

void AddHostAggregateMaker(DWORD type, HostAggregateMaker maker) {
  if (!maker) return;
  Makers& makers = TheMakers();
  std::lock_guard lock(makers.mutex);
  std::erase_if(makers.aggregates, [&](const AggregateMaker& m) { return m.type == type; });
  makers.aggregates.push_back({type, maker});
}

void AddHostInterfaceMaker(REFIID iid, HostObjectMaker maker) {
  if (!maker) return;
  Makers& makers = TheMakers();
  std::lock_guard lock(makers.mutex);
  std::erase_if(makers.interfaces, [&](const InterfaceMaker& m) { return m.iid == iid; });
  makers.interfaces.push_back({iid, maker});
}

HRESULT MakeObjectOfMakers(DWORD type, REFIID iid, void** object) {
  // A fixed-code or family maker's result is returned as it stands, even REGDB_E_CLASSNOTREG; the
  // interface makers are tried only when MakerOf finds none.
  if (const HostObjectMaker make = MakerOf(type)) return make(type, iid, object);
  HostObjectMaker forInterface = nullptr;
  {
    std::lock_guard lock(TheMakers().mutex);
    for (const InterfaceMaker& maker : TheMakers().interfaces) {
      // AddHostInterfaceMaker keeps one maker per interface, so at most one entry matches.
      if (maker.iid == iid) forInterface = maker.make;
    }
  }
  return forInterface ? forInterface(type, iid, object) : REGDB_E_CLASSNOTREG;
}

HRESULT MakeAggregateOfMakers(DWORD type, IUnknown* outer, REFIID iid, void** object) {
  HostAggregateMaker make = nullptr;
  {
    std::lock_guard lock(TheMakers().mutex);
    for (const AggregateMaker& maker : TheMakers().aggregates) {
      if (maker.type == type) make = maker.make;
    }
  }
  // The aggregate maker receives `outer` but not the type.
  return make ? make(outer, iid, object) : REGDB_E_CLASSNOTREG;
}

// Only fixed-code and family makers count here, not aggregate or interface makers.
bool MakersAnswer(DWORD type) { return MakerOf(type) != nullptr; }

}  // namespace Tarn
