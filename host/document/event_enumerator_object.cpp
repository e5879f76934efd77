/*
 * Presents an event cursor as the module's IEnumEventEx. It reads batches of event bytes up to an
 * end tick, seeks within a range, reports the position, and makes clones. It converts between the
 * module's 32-bit ticks, whose open end is kRecordEndOffset, and the cursor's ticks, whose open
 * end is kAllSettled. The m_ended flag is set when a batch reports the end and cleared by Seek;
 * while it is set, reads stop and the reported position stays at kRecordEndOffset.
 */
#include "host/document/event_enumerator_object.h"

#include <algorithm>
#include <span>
#include <string>

#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "platform/pendrel/record_channels.h"

namespace PendrelHost {

namespace {

constexpr const char* kEventEnumeratorObjectService = "EventEnumerator";

// The module's ticks are 32-bit, its open end kRecordEndOffset; the cursor's open end is
// kAllSettled.
int64_t CursorTick(LONG tick) { return tick < 0 || tick >= kRecordEndOffset ? kAllSettled : tick; }

// Formats name=value pairs for the call log. Example: {bytes, 64}, {end, 100} gives "bytes=64,
// end=100".
std::string Arguments(std::initializer_list<std::pair<const char*, int64_t>> values) {
  std::string text;
  for (const auto& [name, value] : values) {
    if (!text.empty()) text += ", ";
    text += name;
    text += '=';
    text += std::to_string(value);
  }
  return text;
}

}  // namespace

// The cursor's 64-bit position is capped at kRecordEndOffset so it fits the module's LONG; once
// ended, the position is always that open end.
LONG EventEnumeratorObject::Position() const {
  return m_ended ? kRecordEndOffset
                 : static_cast<LONG>(std::min<int64_t>(m_cursor->Position(), kRecordEndOffset));
}

HRESULT EventEnumeratorObject::Next(int bytes, LONG end, void* buffer, int* fetched, LONG* next) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kEventEnumeratorObjectService, "Next",
                     Arguments({{"bytes", bytes}, {"end", end}}));
    // fetched is zeroed whenever it is given, even when next is missing and the call fails.
    if (fetched) *fetched = 0;
    if (!fetched || !next) return E_POINTER;
    if (bytes < 0) return E_INVALIDARG;
    if (bytes > 0 && !buffer) return E_POINTER;
    // After the end, nothing is read: fetched stays 0 and the answer stays S_FALSE until a Seek.
    if (!m_ended) {
      const EventBatch batch = m_cursor->Next(
          CursorTick(end),
          std::span<std::byte>(static_cast<std::byte*>(buffer), static_cast<std::size_t>(bytes)));
      *fetched = static_cast<int>(batch.fetched);
      m_ended = batch.ended;
    }
    *next = Position();
    return m_ended ? S_FALSE : S_OK;
  });
}

HRESULT EventEnumeratorObject::Seek(BOOL backward, LONG pos, LONG from, LONG to) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kEventEnumeratorObjectService, "Seek",
                     Arguments({{"backward", backward}, {"pos", pos}, {"from", from}, {"to", to}}));
    // Seek clears the ended state whatever it finds, so reading can go on afterwards.
    m_ended = false;
    // A negative from is raised to 0. A to that is negative or at or past kRecordEndOffset becomes
    // the cursor's open end.
    if (m_cursor->Seek(backward != FALSE, pos, std::max<LONG>(from, 0), CursorTick(to)))
      return S_OK;
    // Reading goes on from where the search began (inside the range searched), as after an
    // event found there, whichever way it went: the position never stays outside the range.
    const LONG low = std::max<LONG>(from, 0);
    // Example: with from 100 and to 200, pos 50 moves to 100 and pos 300 to 200. With to 80, which
    // is below from, both bounds are 100.
    m_cursor->MoveTo(std::clamp(pos, low, std::max(low, to)));
    return S_FALSE;
  });
}

HRESULT EventEnumeratorObject::GetPosition(LONG* position) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetPosition");
  if (!position) return E_POINTER;
  *position = Position();
  return S_OK;
}

HRESULT EventEnumeratorObject::GetReservedObject(IUnknown** object) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetReservedObject");
  if (object) *object = nullptr;
  return E_NOTIMPL;
}

HRESULT EventEnumeratorObject::Clone(IEnumEventEx** copy) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kEventEnumeratorObjectService, "Clone");
    if (!copy) return E_POINTER;
    *copy = nullptr;
    // The clone is built from the cursor's Clone and the same document, and it takes over the
    // ended state so it answers as the original would.
    auto* clone = new EventEnumeratorObject(m_cursor->Clone(), m_document);
    clone->m_ended = m_ended;
    *copy = clone;
    return S_OK;
  });
}

HRESULT EventEnumeratorObject::GetEventSize(DWORD* bytes) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetEventSize");
  if (!bytes) return E_POINTER;
  *bytes = static_cast<DWORD>(m_cursor->RecordSize());
  return S_OK;
}

HRESULT EventEnumeratorObject::GetEventTypeId(DWORD* type) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetEventTypeId");
  if (!type) return E_POINTER;
  *type = kEventChannelItemType;
  return S_OK;
}

HRESULT EventEnumeratorObject::GetReservedObject2(IUnknown** object) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetReservedObject2");
  if (object) *object = nullptr;
  return E_NOTIMPL;
}

HRESULT EventEnumeratorObject::GetRateRatio(PendrelRateRatio* ratio) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetRateRatio");
  if (!ratio) return E_POINTER;
  // Every channel of a document runs at the record's tick rate.
  *ratio = {1, 1, 1.0};
  return S_OK;
}

HRESULT EventEnumeratorObject::GetDocument(IUnknown** document) {
  Tarn::RecordCall(kEventEnumeratorObjectService, "GetDocument");
  // Delegates to the document member, which fills in the document's interface.
  return m_document.GetDocument(document);
}

}  // namespace PendrelHost
