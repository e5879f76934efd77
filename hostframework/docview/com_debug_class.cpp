/*
 * Gives the host's debug tracker the object's name as a newly allocated BSTR, and reports the
 * object's making or destruction to the tracker when the host has one.
 */
#include "hostframework/docview/com_debug_class.h"

#include "core/quor_string.h"
#include "hostframework/host_services.h"

HRESULT COMDebugClass::Describe(BSTR* name) {
  if (!name) return E_POINTER;
  *name = SysAllocString(Quor::String::FromUtf8(GetObjectName()).c_str());
  return S_OK;
}

void COMDebugClass::Announce(DWORD code) {
  if (ITarnFrameworkService* tracker = GetTarnFrameworkService()) tracker->TrackObject(this, code);
}
