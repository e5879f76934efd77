/*
 * Answers questions about the recording's current selection and sets it, logging every call.
 * Positions cross the interface as PendrelPosition pairs of offset and record and are kept as
 * Selection pairs of record and tick; GetExtent turns them into ticks counted from the start of
 * the recording. m_channelsOnly decides which kind GetKind reports, and a successful SelectRange
 * clears it. SelectChannel only remembers the shown channel.
 */
#include "host/document/host_selection.h"

#include "host/framework/call_log.h"
#include "host/recording/recording_error.h"
#include "host/framework/guarded_call.h"
#include "platform/pendrel/data_source.h"

namespace PendrelHost {

namespace {

constexpr const char* kHostSelectionService = "Selection";

// Written as offset, then record.
std::string PositionText(const PendrelPosition& position) {
  return std::to_string(position.offset) + "," + std::to_string(position.record);
}

}  // namespace

HRESULT HostSelection::GetKind(DWORD* kind) {
  Tarn::RecordCall(kHostSelectionService, "GetKind");
  if (!kind) return E_POINTER;
  *kind = m_channelsOnly ? kSelectionOfChannels : kSelectionOfData;
  return S_OK;
}

HRESULT HostSelection::GetRange(PendrelPosition* start, PendrelPosition* end) {
  Tarn::RecordCall(kHostSelectionService, "GetRange");
  if (!start || !end) return E_POINTER;
  *start = *end = {kRecordEndOffset, kRecordEndOffset};
  if (!m_recording || !m_recording->CurrentSelection()) return S_FALSE;
  const Selection& selection = *m_recording->CurrentSelection();
  *start = {LONG(selection.start.tick), LONG(selection.start.record)};
  *end = {LONG(selection.end.tick), LONG(selection.end.record)};
  return S_OK;
}

HRESULT HostSelection::IsRange(VARIANT_BOOL* range) {
  Tarn::RecordCall(kHostSelectionService, "IsRange");
  if (!range) return E_POINTER;
  const auto& selection = m_recording ? m_recording->CurrentSelection() : std::nullopt;
  *range = selection && selection->start < selection->end ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT HostSelection::IsPoint(VARIANT_BOOL* point) {
  Tarn::RecordCall(kHostSelectionService, "IsPoint");
  if (!point) return E_POINTER;
  const auto& selection = m_recording ? m_recording->CurrentSelection() : std::nullopt;
  *point = selection && selection->start == selection->end ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Adds the tick counts of every earlier record: with records of 1000 and 800 ticks, record 2 tick
// 50 gives 1850. m_recording must be non-null.
LONGLONG HostSelection::AbsoluteTick(const RecordPosition& position) const {
  LONGLONG ticks = 0;
  for (std::size_t record = 0; record < position.record; ++record) {
    ticks += m_recording->TickCount(record);
  }
  return ticks + position.tick;
}

HRESULT HostSelection::GetExtent(LONGLONG* start, LONGLONG* end) {
  Tarn::RecordCall(kHostSelectionService, "GetExtent");
  if (!start || !end) return E_POINTER;
  *start = *end = 0;
  if (!m_recording || !m_recording->CurrentSelection()) return S_FALSE;
  *start = AbsoluteTick(m_recording->CurrentSelection()->start);
  *end = AbsoluteTick(m_recording->CurrentSelection()->end);
  return S_OK;
}

HRESULT HostSelection::BeginChange() {
  Tarn::RecordCall(kHostSelectionService, "BeginChange");
  // Only checks that there is a recording to change.
  return m_recording ? S_OK : E_UNEXPECTED;
}

HRESULT HostSelection::SelectRange(PendrelPosition start, PendrelPosition end) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kHostSelectionService, "SelectRange",
                     PositionText(start) + " - " + PositionText(end));
    if (!m_recording) return E_UNEXPECTED;
    // Negative parts are refused, and the end record must exist.
    if (start.record < 0 || end.record < 0 || start.offset < 0 || end.offset < 0 ||
        std::size_t(end.record) >= m_recording->RecordCount()) {
      return E_INVALIDARG;
    }
    // kRecordEndOffset as the end offset stands for the end of that record, its tick count.
    const int64_t endTick = end.offset == kRecordEndOffset
                                ? m_recording->TickCount(std::size_t(end.record))
                                : int64_t(end.offset);
    try {
      m_recording->Select(Selection{{std::size_t(start.record), start.offset},
                                    {std::size_t(end.record), endTick}});
    } catch (const RecordingError&) {
      // A RecordingError thrown by Select becomes E_INVALIDARG, and the kind stays unchanged.
      return E_INVALIDARG;
    }
    m_channelsOnly = false;
    return S_OK;
  });
}

HRESULT HostSelection::SelectChannel(DWORD index, DWORD kind, double low, double high) {
  Tarn::RecordCall(
      kHostSelectionService, "SelectChannel",
      std::to_string(index) + ", " + std::to_string(low) + " to " + std::to_string(high));
  if (!m_recording) return E_UNEXPECTED;
  // Stores the channel, kind and bounds alone; the recording's selection and the reported kind
  // stay as they were.
  m_shown = ShownChannel{index, kind, low, high};
  return S_OK;
}

}  // namespace PendrelHost
