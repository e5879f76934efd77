/*
 * Records, per object address, the code a module last reported for it, and logs each call with the
 * object's name. The map is guarded by one mutex. Tracking an address again replaces its code, and
 * untracking an address that was never tracked gives S_FALSE.
 */
#include "host/framework/object_tracker.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"

namespace Tarn {

namespace {
constexpr const char* kObjectTrackerService = "FrameworkService";
}

HRESULT ObjectTracker::TrackObject(IObjInfo* object, DWORD code) {
  return Guarded([&] {
    // The name is read before the null check, so a null object is still logged.
    const char* name = object ? object->GetObjectName() : nullptr;
    RecordCall(kObjectTrackerService, "TrackObject",
               "object=" + Presence(object) + ", code=" + HexWord(code) +
                   (name ? ", name=\"" + std::string(name) + "\"" : std::string()));
    if (!object) return E_POINTER;
    std::lock_guard lock(m_mutex);
    // A repeated track overwrites the earlier code.
    m_codes[object] = code;
    return S_OK;
  });
}

HRESULT ObjectTracker::UntrackObject(IObjInfo* object) {
  return Guarded([&] {
    RecordCall(kObjectTrackerService, "UntrackObject", "object=" + Presence(object));
    std::lock_guard lock(m_mutex);
    // Erase returns 1 for a tracked address and 0 otherwise.
    return m_codes.erase(object) > 0 ? S_OK : S_FALSE;
  });
}

void ObjectTracker::Reset() {
  std::lock_guard lock(m_mutex);
  m_codes.clear();
}

}  // namespace Tarn
