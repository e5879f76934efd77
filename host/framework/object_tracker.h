// The framework service: the debug object tracker, which modules tell of objects as they are
// made and destroyed. It reads each object's name from its tracker face during the call (and
// logs it) and keeps the last code by the face's address; it never holds or calls the object
// afterwards.
#pragma once

#include <map>
#include <mutex>

#include "platform/pendrel/framework_services.h"

namespace Tarn {

// One face of the framework object, which answers IUnknown for it.
class ObjectTracker : public ITarnFrameworkService {
 public:
  HRESULT TrackObject(IObjInfo* object, DWORD code) override;
  HRESULT UntrackObject(IObjInfo* object) override;

  void Reset();

 protected:
  ObjectTracker() = default;
  ~ObjectTracker() = default;

 private:
  std::mutex m_mutex;
  // The code each object was last announced with.
  std::map<const void*, DWORD> m_codes;
};

}  // namespace Tarn
