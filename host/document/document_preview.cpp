/*
 * Answers a module's preview-document queries from values the object holds. The channel count,
 * shown range and compression answer S_FALSE while they are empty. The three display sizes come
 * from m_sizes. The preference store and sampling device list are created by the constructor and
 * handed out with a new reference each time. Every query is recorded in the call log before its
 * pointers are checked, so calls that fail are logged too.
 */
#include "host/document/document_preview.h"

#include <string>

#include "host/framework/call_log.h"

namespace PendrelHost {

namespace {

constexpr const char* kDocumentPreviewService = "PreviewDocument";

// Shared by the three size queries. It logs under DisplayMetrics rather than the preview service
// name, and it writes the size only when the pointer is given.
HRESULT GiveSize(const char* operation, const std::string& arguments, LONG size, LONG* pixels) {
  Tarn::RecordCall("DisplayMetrics", operation, arguments);
  if (!pixels) return E_POINTER;
  *pixels = size;
  return S_OK;
}

}  // namespace

DocumentPreview::DocumentPreview()
    : m_preferences(new PreferenceStore), m_devices(new SamplingDeviceList) {}

DocumentPreview::~DocumentPreview() = default;

HRESULT DocumentPreview::GetDisplayChannelCount(LONG* count) {
  Tarn::RecordCall(kDocumentPreviewService, "GetDisplayChannelCount");
  if (!count) return E_POINTER;
  // An unset count answers S_FALSE and leaves *count as the caller had it.
  if (!m_channelCount) return S_FALSE;
  *count = *m_channelCount;
  return S_OK;
}

HRESULT DocumentPreview::GetPreferenceStore(IPendrelPreferenceStore** store) {
  Tarn::RecordCall(kDocumentPreviewService, "GetPreferenceStore");
  if (!store) return E_POINTER;
  *store = Tarn::Hold(m_preferences.get()).release();
  return *store ? S_OK : S_FALSE;
}

HRESULT DocumentPreview::GetSamplingDevices(IPendrelSamplingDeviceList** devices) {
  Tarn::RecordCall(kDocumentPreviewService, "GetSamplingDevices");
  if (!devices) return E_POINTER;
  *devices = Tarn::Hold(m_devices.get()).release();
  return *devices ? S_OK : S_FALSE;
}

HRESULT DocumentPreview::GetLabelHeight(LONG* pixels) {
  return GiveSize("GetLabelHeight", {}, m_sizes.labelHeight, pixels);
}

HRESULT DocumentPreview::GetButtonSize(LONG* pixels) {
  return GiveSize("GetButtonSize", {}, m_sizes.buttonSize, pixels);
}

HRESULT DocumentPreview::GetLaneHeight(DWORD lane, LONG* pixels) {
  // Every lane gets the same height; the lane number reaches only the call log.
  return GiveSize("GetLaneHeight", "lane=" + std::to_string(lane), m_sizes.laneHeight, pixels);
}

HRESULT DocumentPreview::GetShownRange(PendrelPosition* start, PendrelPosition* end) {
  Tarn::RecordCall("ShownRange", "GetShownRange");
  // Both pointers must be given; while no range is set, neither is written.
  if (!start || !end) return E_POINTER;
  if (!m_shown) return S_FALSE;
  *start = m_shown->first;
  *end = m_shown->second;
  return S_OK;
}

HRESULT DocumentPreview::GetCompression(double* ticksPerPixel) {
  Tarn::RecordCall("ShownRange", "GetCompression");
  if (!ticksPerPixel) return E_POINTER;
  if (!m_compression) return S_FALSE;
  *ticksPerPixel = *m_compression;
  return S_OK;
}

}  // namespace PendrelHost
