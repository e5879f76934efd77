/*
 * A list of sampling devices handed to modules, logging every call; the busy word and the devices
 * come straight from its fields.
 */
#include "host/document/sampling_device_list.h"

#include <string>

#include "host/framework/call_log.h"

namespace PendrelHost {

namespace {
constexpr const char* kSamplingDeviceListService = "SamplingDeviceList";
}  // namespace

HRESULT SamplingDeviceList::GetBusyWord(WORD* busy) {
  Tarn::RecordCall(kSamplingDeviceListService, "GetBusyWord");
  if (!busy) return E_POINTER;
  *busy = m_busy;
  return S_OK;
}

HRESULT SamplingDeviceList::GetCount(LONG* count) {
  Tarn::RecordCall(kSamplingDeviceListService, "GetCount");
  if (!count) return E_POINTER;
  *count = LONG(m_devices.size());
  return S_OK;
}

HRESULT SamplingDeviceList::GetDevice(LONG index, IPendrelSamplingDevice** device) {
  Tarn::RecordCall(kSamplingDeviceListService, "GetDevice", "index=" + std::to_string(index));
  if (!device) return E_POINTER;
  *device = nullptr;
  // Valid indices run from 0 to count − 1; others leave null and return E_INVALIDARG.
  if (index < 0 || std::size_t(index) >= m_devices.size()) return E_INVALIDARG;
  *device = Tarn::Hold(m_devices[std::size_t(index)].get()).release();
  return S_OK;
}

}  // namespace PendrelHost
