/*
 * Serves channel data through the shared m_contents: calculations on computed channels, record
 * counts, sample interval, value ranges, offset and scale, and title and unit text. Each method
 * resolves the flat channel index through Space() and, where a record is given, checks it with
 * HasRecord before reading the Recording from Source(). SetCalculation hands the work to Bind,
 * which queries the new IPendrelCalculation, unbinds the old one and ties an ArithmeticCalculation
 * to the computed channels. After a successful bind it raises a calculation-changed event and then
 * a channel-changed event. GiveText is the common path for the title and unit strings.
 */
#include "host/document/document_channel_data.h"

#include <cstdint>

#include "core/quor_string.h"
#include "host/document/arithmetic_calculation.h"
#include "host/document/channel_value_range.h"
#include "host/document/document_subject.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "platform/pendrel/channel_description.h"

namespace PendrelHost {

namespace {

constexpr const char* kDocumentChannelDataService = "ChannelData";

std::string ChannelText(DWORD index, DWORD kind) {
  return "channel=" + std::to_string(index) + ":" + Tarn::HexWord(kind);
}

std::string RecordText(DWORD channelWord, LONG record, DWORD index) {
  return "channelWord=" + Tarn::HexWord(channelWord) + ", record=" + std::to_string(record) +
         ", index=" + std::to_string(index);
}

}  // namespace

HRESULT DocumentChannelData::GetCalculation(DWORD index, DWORD kind, IUnknown** calculation) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "GetCalculation", ChannelText(index, kind));
    if (!calculation) return E_POINTER;
    *calculation = nullptr;
    const auto found = m_contents.Space().Resolve(index);
    if (!found) return E_INVALIDARG;
    // Channels of other kinds resolve but never carry a calculation, so they get S_FALSE with a
    // null out value rather than an error.
    if (found->kind != DocumentChannel::Kind::Computed) return S_FALSE;
    IPendrelCalculation* held = m_contents.StateOf(found->index).calculation.get();
    if (!held) return S_FALSE;
    // The caller receives its own reference, while the channel's HeldReference keeps the
    // document's reference.
    held->AddRef();
    *calculation = held;
    return S_OK;
  });
}

HRESULT DocumentChannelData::SetCalculation(DWORD index, DWORD kind, IUnknown* calculation) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "SetCalculation",
                     ChannelText(index, kind) + ", calculation=" + Tarn::Presence(calculation));
    const auto found = m_contents.Space().Resolve(index);
    // Only computed channels can take a calculation; other kinds are refused like unknown indices.
    if (!found || found->kind != DocumentChannel::Kind::Computed) return E_INVALIDARG;
    const HRESULT bound = Bind(found->index, calculation);
    // Only the channel that changed is told of: the channels it reads stay as they were.
    if (bound == S_OK) {
      if (DocumentSubject* events = m_contents.Events()) {
        // The event carries the calculation pointer as two 32-bit words, low word first, after the
        // channel index and kind.
        const auto pointer = reinterpret_cast<std::uintptr_t>(calculation);
        events->RaiseDataEvent(kDataEventCalculationChanged,
                               {index, kind, DWORD(pointer), DWORD(pointer >> 32)});
        events->RaiseDataEvent(kDataEventChannelChanged, {index});
      }
    }
    // Any result other than S_OK, including a refusal from Bind, is returned without raising
    // events.
    return bound;
  });
}

HRESULT DocumentChannelData::Bind(std::size_t computed, IUnknown* calculation) {
  // taken stays empty for a null calculation, so passing null unbinds the channel.
  Tarn::HeldReference<IPendrelCalculation> taken;
  if (calculation) {
    IPendrelCalculation* queried = nullptr;
    // An object that doesn't answer IPendrelCalculation is refused with E_NOINTERFACE, and the
    // current calculation stays bound.
    if (FAILED(calculation->QueryInterface(IPendrelCalculation::iid,
                                           reinterpret_cast<void**>(&queried)))) {
      return E_NOINTERFACE;
    }
    taken.reset(queried);
  }
  Tarn::HeldReference<IPendrelCalculation>& current = m_contents.StateOf(computed).calculation;
  // Setting the same calculation again changes nothing but still returns S_OK, so SetCalculation
  // raises its events anyway.
  if (taken.get() == current.get()) return S_OK;
  ArithmeticCalculation* arithmetic = AsArithmeticCalculation(taken.get());
  // An arithmetic calculation that is already bound can't be bound again. The check comes before
  // the current calculation is touched, so a refusal leaves the channel as it was.
  if (arithmetic && arithmetic->IsBound()) return E_INVALIDARG;
  // The old calculation is unbound while its reference is still held; the assignment below then
  // drops that reference.
  UnbindCalculation(current.get());
  current = std::move(taken);
  // Binding comes after the move, so the channel state already holds the calculation when it is
  // tied to this computed index.
  if (arithmetic) arithmetic->Bind(m_contents.Channels(), computed);
  return S_OK;
}

HRESULT DocumentChannelData::GetRecordCount(DWORD channelWord, LONG* count) {
  Tarn::RecordCall(kDocumentChannelDataService, "GetRecordCount",
                   "channelWord=" + Tarn::HexWord(channelWord));
  // channelWord is only logged; the count is taken from the whole recording.
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(m_contents.Source().RecordCount());
  return S_OK;
}

HRESULT DocumentChannelData::HasData(DWORD channelWord, LONG record, DWORD index) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "HasData",
                     RecordText(channelWord, record, index));
    if (!m_contents.Space().Resolve(index) || !m_contents.HasRecord(record)) return E_INVALIDARG;
    // A record counts as having data once it holds at least one tick, and that one tick count
    // serves every channel of the record.
    return m_contents.Source().TickCount(std::size_t(record)) > 0 ? S_OK : S_FALSE;
  });
}

HRESULT DocumentChannelData::GetSampleInterval(DWORD channelWord, LONG record, DWORD index,
                                               double* seconds) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "GetSampleInterval",
                     RecordText(channelWord, record, index));
    if (!seconds) return E_POINTER;
    *seconds = 0.0;
    // Every channel shares the recording's tick period, so the channel and record only need to be
    // valid.
    if (!m_contents.Space().Resolve(index) || !m_contents.HasRecord(record)) return E_INVALIDARG;
    *seconds = m_contents.Source().TickPeriod();
    return S_OK;
  });
}

HRESULT DocumentChannelData::GetValueRange(DWORD index, DWORD flags, LONG record, double* minimum,
                                           double* maximum) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "GetValueRange",
                     "index=" + std::to_string(index) + ", flags=" + Tarn::HexWord(flags) +
                         ", record=" + std::to_string(record));
    if (!minimum || !maximum) return E_POINTER;
    const auto found = m_contents.Space().Resolve(index);
    const std::size_t records = m_contents.Source().RecordCount();
    // kAnyRecord spans all records. An empty recording is refused even then, because records - 1
    // below would wrap around.
    if (!found || (record != kAnyRecord && !m_contents.HasRecord(record)) || records == 0)
      return E_INVALIDARG;
    const std::optional<ChannelValue> value = m_contents.ValueOf(*found);
    // A channel that resolves but yields no value counts as a failure, not as invalid input.
    if (!value) return E_FAIL;
    const std::size_t first = record == kAnyRecord ? 0 : std::size_t(record);
    // With 5 records, kAnyRecord covers records 0 to 4, while record 2 covers only record 2.
    const std::size_t last = record == kAnyRecord ? records - 1 : std::size_t(record);
    const std::optional<ValueRange> range = ChannelValueRange(*value, first, last);
    // On S_FALSE, minimum and maximum are left as the caller passed them.
    if (!range) return S_FALSE;
    *minimum = range->minimum;
    *maximum = range->maximum;
    return S_OK;
  });
}

HRESULT DocumentChannelData::GetOffsetAndScale(DWORD index, double* offset, double* scale) {
  Tarn::RecordCall(kDocumentChannelDataService, "GetOffsetAndScale",
                   "index=" + std::to_string(index));
  if (!offset || !scale) return E_POINTER;
  // No channel carries scaling, so every valid channel reports offset 0 and scale 1.
  if (!m_contents.Space().Resolve(index)) return E_INVALIDARG;
  *offset = 0.0;
  *scale = 1.0;
  return S_OK;
}

HRESULT DocumentChannelData::GetChannelTitle(DWORD index, IQuorString** title) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "GetChannelTitle",
                     "index=" + std::to_string(index));
    return GiveText(index, title, &ChannelIndexSpace::Name);
  });
}

HRESULT DocumentChannelData::GetChannelUnit(DWORD index, IQuorString** unit) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentChannelDataService, "GetChannelUnit",
                     "index=" + std::to_string(index));
    return GiveText(index, unit, &ChannelIndexSpace::Unit);
  });
}

// Shared by the title and unit methods: the member pointer picks which ChannelIndexSpace text is
// converted from UTF-8 into a new string.
HRESULT DocumentChannelData::GiveText(DWORD index, IQuorString** text,
                                      std::string (ChannelIndexSpace::*get)(const DocumentChannel&)
                                          const) {
  if (!text) return E_POINTER;
  *text = nullptr;
  const auto found = m_contents.Space().Resolve(index);
  if (!found) return E_INVALIDARG;
  *text = Quor::String::FromUtf8((m_contents.Space().*get)(*found)).GetInterface();
  return S_OK;
}

}  // namespace PendrelHost
