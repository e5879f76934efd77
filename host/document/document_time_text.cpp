/*
 * Turns a position, given as a tick offset within a record, into time text for a module. It also
 * gives the document's name, its time display mode and the offset where the data ends. Each
 * position is checked against the recording's records and tick counts before any text is made. A
 * preset position text, when set, replaces the computed text for every valid position. Every call
 * is logged first.
 */
#include "host/document/document_time_text.h"

#include <cmath>
#include <cstdio>

#include "core/quor_string.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "platform/pendrel/recording_document.h"

namespace PendrelHost {

namespace {

constexpr const char* kDocumentTimeTextService = "DocumentTimeText";
constexpr double kSecondsPerDay = 86400.0;

// h:mm:ss.sss, the milliseconds rounded first so that 59.9996 s carries into the minute.
std::string ClockText(double seconds, bool twoDigitHours) {
  // Example: 3725.4996 s rounds to 3725500 ms, whole seconds 3725, written 1:02:05.500, or
  // 01:02:05.500 with two-digit hours.
  const long long millis = std::llround(seconds * 1000.0);
  const long long whole = millis / 1000;
  char text[48];
  std::snprintf(text, sizeof text, twoDigitHours ? "%02lld:%02lld:%02lld.%03lld" : "%lld:%02lld:%02lld.%03lld",
                whole / 3600, whole / 60 % 60, whole % 60, millis % 1000);
  return text;
}

}  // namespace

HRESULT DocumentTimeText::GetName(BSTR* name) {
  Tarn::RecordCall(kDocumentTimeTextService, "GetName");
  if (!name) return E_POINTER;
  // Whatever *name holds is freed first, so the caller must pass null or a string it owns. An
  // empty name comes back as null.
  SysFreeString(*name);
  *name = m_name.empty() ? nullptr : SysAllocStringLen(m_name.data(), UINT(m_name.size()));
  return S_OK;
}

HRESULT DocumentTimeText::GetTimeDisplayMode(BYTE* mode) {
  Tarn::RecordCall(kDocumentTimeTextService, "GetTimeDisplayMode");
  if (!mode) return E_POINTER;
  *mode = m_mode;
  return S_OK;
}

HRESULT DocumentTimeText::PositionToText(DWORD, const PendrelTextFormat* format, LONG offset,
                                         LONG record, DWORD flags, BYTE mode,
                                         IQuorString** text) {
  Tarn::RecordCall(kDocumentTimeTextService, "PositionToText",
                   "offset=" + std::to_string(offset) + ", record=" + std::to_string(record) +
                       ", flags=" + Tarn::HexWord(flags) + ", mode=" + std::to_string(mode));
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!format || format->kind != kSelectionOfData) return E_INVALIDARG;
  if (record < 0 || std::size_t(record) >= m_recording.RecordCount()) return E_INVALIDARG;
  // The offset may equal the tick count, which is the record's end.
  if (offset < 0 || offset > m_recording.TickCount(std::size_t(record))) return E_INVALIDARG;
  if (m_positionText) {
    *text = Quor::String(*m_positionText).GetInterface();
    return S_OK;
  }
  // Seconds from the recording's start. Example: record start 10 s, offset 500 and tick period
  // 0.002 s give 11 s.
  const double elapsed =
      m_recording.RecordStartTime(std::size_t(record)) + offset * m_recording.TickPeriod();
  const auto start = m_recording.StartDateTime();
  // Clock mode needs a start date and time; without one, the text falls back to elapsed time.
  const bool clock = mode == kTimeDisplayClock && start.has_value();
  // Clock time wraps at midnight. Example: start 86000 s plus 1000 s elapsed gives 600 s, written
  // 00:10:00.000.
  const std::string written =
      clock ? ClockText(std::fmod(*start + elapsed, kSecondsPerDay), true) : ClockText(elapsed, false);
  *text = Quor::String(written).GetInterface();
  return S_OK;
}

HRESULT DocumentTimeText::GetEndPosition(DWORD which, LONG* offset) {
  Tarn::RecordCall(kDocumentTimeTextService, "GetEndPosition", Tarn::HexWord(which));
  if (!offset) return E_POINTER;
  // Only the data end is answered, as the tick count of the last record; an empty recording
  // answers E_INVALIDARG.
  if (which != kDataEndPosition || m_recording.RecordCount() == 0) return E_INVALIDARG;
  *offset = LONG(m_recording.TickCount(m_recording.RecordCount() - 1));
  return S_OK;
}

}  // namespace PendrelHost
