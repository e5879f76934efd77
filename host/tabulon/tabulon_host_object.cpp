/*
 * COM-style objects through which a Tabulon component reads the hosted document's recording.
 * TabulonHostObject creates one RecordDataObject, hands it out with an extra reference each time,
 * and releases its own reference when destroyed. RecordDataObject answers channel titles and the
 * document's data object. TabulonHostObject computes record times and looks up module documents.
 * Calls that read the recording run inside Tarn::Guarded.
 */
#include "host/tabulon/tabulon_host_object.h"

#include <string>

#include "core/quor_string.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"

namespace PendrelHost {

namespace {

constexpr std::string_view kTabulonHostObjectService = "Tabulon";

}  // namespace

HRESULT RecordDataObject::GetIdPair(DWORD* first, DWORD* second) {
  if (!first || !second) return E_POINTER;
  *first = kTabulonNoSourceId;
  *second = 0;
  return S_OK;
}

HRESULT RecordDataObject::GetChannelTitle(DWORD, DWORD, LONG channel, IQuorString** title) {
  if (!title) return E_POINTER;
  *title = nullptr;
  return Tarn::Guarded([&] {
    const Recording& recording = m_document->Data().Source();
    // The channel is checked both below zero and against the count before the unsigned cast.
    if (channel < 0 || std::size_t(channel) >= recording.ChannelCount()) return E_INVALIDARG;
    *title = Quor::String(recording.Channel(std::size_t(channel)).title).GetInterface();
    return S_OK;
  });
}

HRESULT RecordDataObject::GetChannelUnit(DWORD, LONG, DWORD, IUnknown** unit) {
  if (unit) *unit = nullptr;
  return E_NOTIMPL;
}

HRESULT RecordDataObject::GetDataSource(IUnknown** source) {
  if (!source) return E_POINTER;
  *source = m_document->DataObject();
  (*source)->AddRef();
  return S_OK;
}

TabulonHostObject::TabulonHostObject(HostedDocument& document)
    : m_document(&document), m_recordData(new RecordDataObject(document)) {}

TabulonHostObject::~TabulonHostObject() { m_recordData->Release(); }

HRESULT TabulonHostObject::GetRecordData(IUnknown** data) {
  if (!data) return E_POINTER;
  *data = m_recordData;
  m_recordData->AddRef();
  return S_OK;
}

HRESULT TabulonHostObject::FillTimeValue(DWORD, LONGLONG, DWORD, LONG offset, LONG record,
                                         DWORD flags, DWORD, VARIANT* value) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kTabulonHostObjectService, "FillTimeValue",
                     "offset=" + std::to_string(offset) + " record=" + std::to_string(record) +
                         " flags=" + std::to_string(flags));
    if (!value) return E_POINTER;
    const Recording& recording = m_document->Data().Source();
    // The offset must not be negative, but no upper bound is checked.
    if (record < 0 || std::size_t(record) >= recording.RecordCount() || offset < 0) {
      return E_INVALIDARG;
    }
    // Clearing first frees whatever the variant held before it is overwritten.
    VariantClear(value);
    value->vt = VT_R8;
    // The time is the record's start plus offset ticks times the tick period: start 10.0, offset
    // 250 and period 0.004 give 11.0.
    value->dblVal = recording.RecordStartTime(std::size_t(record)) + offset * recording.TickPeriod();
    return S_OK;
  });
}

HRESULT TabulonHostObject::GetModuleDocument(DWORD type, IUnknown** document) {
  if (!document) return E_POINTER;
  *document = m_document->ModuleOfType(type);
  // A missing module of that type is reported as S_FALSE with a null document, not as an error.
  if (!*document) return S_FALSE;
  (*document)->AddRef();
  return S_OK;
}

}  // namespace PendrelHost
