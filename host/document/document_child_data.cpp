/*
 * Keeps at most one child data object per type number in m_objects and holds a reference to each.
 * SetChildData replaces the object of a type, or removes it when given null. GetChildData hands
 * out a new reference, and GetChildDataTypes copies the type numbers into the caller's buffer.
 */
#include "host/document/document_child_data.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"

namespace PendrelHost {

namespace {
constexpr const char* kDocumentChildDataService = "ChildData";
}

HRESULT DocumentChildData::SetChildData(DWORD type, IPendrelDataChildData* data) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChildDataService, "SetChildData",
                     "type=" + Tarn::HexWord(type) + ", data=" + Tarn::Presence(data));
    // replaced takes over the old object's reference, so the object outlives its removal from the
    // map until the method returns.
    Tarn::HeldReference<IPendrelDataChildData> replaced;
    const auto found = m_objects.find(type);
    if (found != m_objects.end()) {
      replaced = std::move(found->second);
      m_objects.erase(found);
    }
    // With null data the call is a removal: S_OK if an object was removed, S_FALSE if there was
    // none.
    if (!data) return replaced ? S_OK : S_FALSE;
    m_objects.emplace(type, Tarn::Hold(data));
    // The replaced object is released last: its release may call back into the document.
    return S_OK;
  });
}

HRESULT DocumentChildData::GetChildData(DWORD type, IPendrelDataChildData** data) {
  Tarn::RecordCall(kDocumentChildDataService, "GetChildData", "type=" + Tarn::HexWord(type));
  if (!data) return E_POINTER;
  *data = nullptr;
  const auto found = m_objects.find(type);
  if (found == m_objects.end()) return S_FALSE;
  *data = found->second.get();
  (*data)->AddRef();
  return S_OK;
}

HRESULT DocumentChildData::GetChildDataTypes(DWORD room, DWORD* types, DWORD* count) {
  Tarn::RecordCall(kDocumentChildDataService, "GetChildDataTypes");
  // types may be null only when room is 0, which asks for the count alone.
  if (!count || (room > 0 && !types)) return E_POINTER;
  *count = DWORD(m_objects.size());
  DWORD written = 0;
  for (const auto& [type, object] : m_objects) {
    // count always reports the full total even when the buffer is smaller. For example, 5 types
    // with room 2 write two entries and report 5.
    if (written == room) break;
    types[written++] = type;
  }
  return S_OK;
}

}  // namespace PendrelHost
