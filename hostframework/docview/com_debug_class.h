// COMDebugClass: the face by which the host's debug object tracker knows an object, with the
// object's name: "Unamed object" unless a derived class names its objects. The object it
// stands for keeps it as a member for its whole life; its reference counting does nothing, so
// the tracker may read it while that object is being made or destroyed.
#pragma once

#include "platform/pendrel/framework_services.h"
#include "platform/win32/com_object.h"

class COMDebugClass : public NoDeleteUnknownImp1<IObjInfo> {
 public:
  COMDebugClass() = default;
  virtual ~COMDebugClass() = default;
  COMDebugClass(const COMDebugClass&) = delete;
  COMDebugClass& operator=(const COMDebugClass&) = delete;

  // The name as a new BSTR; S_OK.
  HRESULT Describe(BSTR* name) override;
  const char* GetObjectName() override { return "Unamed object"; }

  // Tells the host's tracker of the object with kTarnTrackMade or kTarnTrackDestroyed; nothing
  // when the host has no tracker.
  void Announce(DWORD code);
};
