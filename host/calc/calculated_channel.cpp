/*
 * Connects a channel of a DataDocument, found by name on each use, to a module's calculation class
 * and calculation. Start holds the calculation and runs it with a second argument of 1.
 * TakeSettings and Recalculate run it again with 0 on the held settings. CreateOutput builds a
 * CalcOutput from a checked scaling, and Commit reads that output's formula, unit and scaling back
 * and writes the formula and unit into the named channel.
 */
#include "host/calc/calculated_channel.h"

#include <algorithm>
#include <cmath>

#include "core/quor_string.h"
#include "host/calc/calc_output.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"
#include "platform/win32/bstr.h"

namespace PendrelHost {

namespace {

constexpr const char* kCalculatedChannelService = "CalculatedChannel";
constexpr double kLargestSample = 32767.0;
constexpr double kSmallestSample = -32768.0;

// Calls the given getter through the member pointer. A failure or a null string gives empty text;
// the held reference releases the string after it is converted to UTF-8.
std::string TextOfOutput(IPendrelFormulaOutput* output,
                         HRESULT (IPendrelFormulaOutput::*get)(IQuorString**)) {
  IQuorString* text = nullptr;
  if (FAILED((output->*get)(&text)) || !text) return {};
  Tarn::HeldReference<IQuorString> held(text);
  return Tarn::Utf8(Tarn::TextOf(text));
}

}  // namespace

// Rounds the value to the stored sample and back. With scale 10 and shift 0, 1.234 becomes 12.34,
// rounds to 12 and returns 1.2; 5000 becomes 50000, is clamped to 32767 and returns 3276.7. NaN
// returns before rounding.
double StoredValue(double value, const PendrelOutputScaling& scaling) {
  if (std::isnan(value)) return value;
  const double sample =
      std::clamp(std::round((value + scaling.shift) * scaling.scale), kSmallestSample, kLargestSample);
  return sample / scaling.scale - scaling.shift;
}

CalculatedChannel::CalculatedChannel(DataDocument& document, std::string name,
                                     ICalculationClass* calcClass)
    : m_document(document), m_name(std::move(name)), m_class(Tarn::Hold(calcClass)) {}

HRESULT CalculatedChannel::QueryInterface(REFIID iid, void** object) {
  const HRESULT own = SimpleUnknownImp2::QueryInterface(iid, object);
  if (own != E_NOINTERFACE || !m_calculation) return own;
  // What the host's object does not answer, the module's calculation may: IChannelCalc, and
  // whatever the module's own code asks of its calculation behind a channel.
  return m_calculation->QueryInterface(iid, object);
}

HRESULT CalculatedChannel::TakeSettings(IUnknown* settings, LONG which) {
  Tarn::RecordCall(kCalculatedChannelService, "TakeSettings",
                   "settings=" + Tarn::Presence(settings) + ", which=" + std::to_string(which));
  if (!settings) return E_POINTER;
  m_settings = Tarn::Hold(settings);
  // Settings that come before Start are only held, and Start runs the calculation with them.
  return m_calculation ? Recalculate() : S_OK;
}

HRESULT CalculatedChannel::Reset() {
  Tarn::RecordCall(kCalculatedChannelService, "Reset");
  // When no channel of this name exists, nothing is reset and the call still succeeds.
  if (const auto index = m_document.Channels().Find(m_name)) m_document.Channels().Reset(*index);
  return S_OK;
}

HRESULT CalculatedChannel::GetTypeId(DWORD* type) {
  if (!type) return E_POINTER;
  *type = 0;
  return m_class ? m_class->GetTypeId(type) : E_FAIL;
}

HRESULT CalculatedChannel::GetDataObject(IUnknown** data) {
  if (!data) return E_POINTER;
  *data = m_document.Identity();
  (*data)->AddRef();
  return S_OK;
}

HRESULT CalculatedChannel::SetupOutput(DWORD outputType, DWORD calcId, LONGLONG setting) {
  Tarn::RecordCall(kCalculatedChannelService, "SetupOutput",
                   "type=" + Tarn::HexWord(outputType) + ", calcId=" + std::to_string(calcId) +
                       ", setting=" + std::to_string(setting));
  m_outputType = outputType;
  return S_OK;
}

HRESULT CalculatedChannel::CreateOutput(const PendrelOutputScaling* scaling, IQuorString* unit,
                                        IPendrelCalcOutput** output) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kCalculatedChannelService, "CreateOutput", "unit=" + Tarn::QuotedText(unit));
    if (!scaling || !output) return E_POINTER;
    *output = nullptr;
    // StoredValue divides by the scale, so only a finite, nonzero scale and a finite shift are
    // accepted.
    if (!std::isfinite(scaling->scale) || !std::isfinite(scaling->shift) || scaling->scale == 0.0)
      return E_INVALIDARG;
    *output = new CalcOutput(*scaling, Tarn::TextOf(unit));
    return S_OK;
  });
}

HRESULT CalculatedChannel::FindChannel(IQuorString* name, DWORD* channel) {
  if (!channel) return E_POINTER;
  *channel = kNoChannel.index;
  PendrelChannelRef found = kNoChannel;
  const HRESULT result = m_document.FindChannel(0, name, &found);
  if (result != S_OK) return S_FALSE;
  *channel = found.index;
  return S_OK;
}

HRESULT CalculatedChannel::Commit(DWORD, DWORD, DWORD flags, IPendrelFormulaOutput* output) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kCalculatedChannelService, "Commit", "flags=" + Tarn::HexWord(flags));
    if (!output) return E_POINTER;
    // An output that is not a CalcOutput still commits, but it counts as having no source.
    const auto* described = dynamic_cast<CalcOutput*>(output);
    CalculatedOutput committed{TextOfOutput(output, &IPendrelFormulaOutput::GetFormula),
                               TextOfOutput(output, &IPendrelFormulaOutput::GetUnit),
                               {},
                               described && described->HasSource()};
    if (FAILED(output->GetScaling(&committed.scaling))) return E_INVALIDARG;
    const auto index = m_document.Channels().Find(m_name);
    // A missing channel fails before the document or m_output changes, so both keep their previous
    // state.
    if (!index) return E_FAIL;
    m_document.Channels().SetFormula(*index, committed.formula, committed.unit);
    m_output = std::move(committed);
    return S_OK;
  });
}

HRESULT CalculatedChannel::Start(IChannelCalc* calculation, IUnknown* settings) {
  if (!calculation) return E_POINTER;
  m_calculation = Tarn::Hold(calculation);
  if (settings) m_settings = Tarn::Hold(settings);
  // Passed settings replace the held ones only when they are non-null; a null argument keeps the
  // earlier settings.
  return m_calculation->Calculate(m_settings.get(), 1);
}

HRESULT CalculatedChannel::Recalculate() {
  if (!m_calculation) return E_FAIL;
  return m_calculation->Calculate(m_settings.get(), 0);
}

std::u16string CalculatedChannel::OutputName() const {
  if (!m_calculation) return {};
  BSTR name = nullptr;
  if (FAILED(m_calculation->GetOutputName(0, &name)) || !name) return {};
  // SysStringLen gives the length, so the whole BSTR is copied before it is freed.
  std::u16string text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

CalculatedChannel* AsCalculatedChannel(IUnknown* calculation) {
  if (!calculation) return nullptr;
  IPendrelCalculation* face = nullptr;
  if (FAILED(calculation->QueryInterface(IPendrelCalculation::iid,
                                         reinterpret_cast<void**>(&face))))
    return nullptr;
  CalculatedChannel* channel = dynamic_cast<CalculatedChannel*>(face);
  // Releases the reference taken by QueryInterface, so the returned pointer carries no reference
  // of its own. A face that is not a CalculatedChannel gives null.
  face->Release();
  return channel;
}

}  // namespace PendrelHost
