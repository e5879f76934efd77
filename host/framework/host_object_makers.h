// Host objects that libraries beside the framework make, such as the document library's
// arithmetic calculations: the class registry asks their makers for type words it has no object
// of its own for. A maker answers the type words of one GUID, (id of the GUID << 16) | n, so the
// framework need not know what the library makes, nor the library the GUID's id.
#pragma once

#include "host/framework/tarn_api.h"
#include "platform/win32/guid.h"
#include "platform/win32/unknown.h"

namespace Tarn {

// Makes a new object of `type` answering `iid`; REGDB_E_CLASSNOTREG for a number it does not
// make.
using HostObjectMaker = HRESULT (*)(DWORD type, REFIID iid, void** object);

// Makers stay for the life of the process: they are the host's, not a module's. Adding the same
// maker for the same GUID again changes nothing.
TARN_API void AddHostObjectMaker(REFGUID family, HostObjectMaker maker);
// A maker of one fixed host type code (0x8000xxxx), for the host's objects that live beside
// the framework, such as the objects behind module documents. A later maker of the same code
// takes the earlier one's place.
TARN_API void AddHostTypeMaker(DWORD type, HostObjectMaker maker);

// Makes a new object of a type inside `outer` (aggregated), `object` receiving its own
// IUnknown.
using HostAggregateMaker = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);
// A maker of one fixed type word for objects that live inside another object, such as the
// host's part of a module's channel calculation. A later maker of the same word takes the
// earlier one's place.
TARN_API void AddHostAggregateMaker(DWORD type, HostAggregateMaker maker);
// A maker of an interface that the host makes for any type word it has no object of its own
// for, such as the output factory of the output type a calculation names.
TARN_API void AddHostInterfaceMaker(REFIID iid, HostObjectMaker maker);

// The object of the maker whose GUID forms `type`, else of the maker of `iid`;
// REGDB_E_CLASSNOTREG when none does.
HRESULT MakeObjectOfMakers(DWORD type, REFIID iid, void** object);
// The object of the aggregate maker of `type`; REGDB_E_CLASSNOTREG when there is none.
HRESULT MakeAggregateOfMakers(DWORD type, IUnknown* outer, REFIID iid, void** object);
// Whether a maker answers the type words of the GUID that forms `type`.
bool MakersAnswer(DWORD type);

}  // namespace Tarn
