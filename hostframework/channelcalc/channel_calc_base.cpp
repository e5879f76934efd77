/*
 * Builds the framework side of a channel calculation. The constructor reads the calculation
 * context and its data document from the host's channel object, then creates the host's part
 * aggregated inside this object. QueryInterface answers IUnknown and IChannelCalc itself and hands
 * every other request to that part. SetupOutput joins a host output factory with the part's setup
 * face. SetOutputRange drops the output object and stores the derived scaling.
 */
#include "hostframework/channelcalc/channel_calc_base.h"

#include "hostframework/host_services.h"
#include "platform/pendrel/framework_ids.h"

namespace ExtLib {

ChannelCalcBase::ChannelCalcBase(DWORD calcId, IUnknown* channel, LONGLONG setting)
    : m_calcId(calcId), m_setting(setting) {
  // With a null channel the constructor returns before CreateHostPart, so QueryInterface then
  // answers only this object's own interfaces and SetupOutput fails.
  if (!channel) return;
  // Neither is held: the host's channel object holds this calculation and keeps the document.
  IPendrelCalcChannel* context = nullptr;
  if (SUCCEEDED(channel->QueryInterface(IPendrelCalcChannel::iid,
                                        reinterpret_cast<void**>(&context)))) {
    m_channel = context;
    context->Release();
    IUnknown* data = nullptr;
    // The data object is asked of the context, not of `channel`; a null answer leaves m_data null,
    // and SetupOutput passes it to the factory as is.
    if (SUCCEEDED(context->GetDataObject(&data)) && data) {
      m_data = data;
      data->Release();
    }
  }
  CreateHostPart();
}

ChannelCalcBase::~ChannelCalcBase() {
  // The output goes first; the borrowed setup face is nulled before the part it belongs to is
  // released.
  m_output.Clear();
  m_innerOutput = nullptr;
  m_inner.Clear();
}

void ChannelCalcBase::CreateHostPart() {
  ITarnClassRegistry* registry = GetTarnClassRegistry();
  if (!registry) return;
  // The high 16 bits hold the core GUID's id and the low 16 the part number.
  const DWORD type = (DWORD(GetTarnGuidId(GUID_TarnCore)) << 16) | kTarnCalcPartNumber;
  // Passing this object as the outer unknown aggregates the part.
  registry->CreateAggregatedObject(static_cast<IChannelCalc*>(this), type, IUnknown::iid,
                                   Quor::ComPtrOut<IUnknown>::Bind(m_inner));
  if (!m_inner) return;
  IPendrelCalcOutputSetup* output = nullptr;
  if (SUCCEEDED(m_inner->QueryInterface(IPendrelCalcOutputSetup::iid,
                                        reinterpret_cast<void**>(&output))) &&
      output) {
    m_innerOutput = output;
    // Released at once: an aggregated part's face counts on the outer object, so keeping that
    // reference would keep the calculation alive.
    output->Release();
  }
}

HRESULT ChannelCalcBase::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IUnknown::iid || iid == IChannelCalc::iid) {
    *object = static_cast<IChannelCalc*>(this);
    AddRef();
    return S_OK;
  }
  return m_inner ? m_inner->QueryInterface(iid, object) : E_NOINTERFACE;
}

ULONG ChannelCalcBase::Release() {
  const LONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  return ULONG(count);
}

HRESULT ChannelCalcBase::GetOutputName(DWORD, BSTR* name) {
  // The out name is nulled first, so the caller frees nothing.
  if (name) *name = nullptr;
  return E_NOTIMPL;
}

HRESULT ChannelCalcBase::SetupOutput(DWORD typeCode) {
  // Stored before anything can fail, so OutputType reports it even when setup returns E_FAIL.
  m_outputType = typeCode;
  Quor::ComPtr<IPendrelOutputFactory> factory;
  if (ITarnClassRegistry* registry = GetTarnClassRegistry()) {
    registry->CreateObject(typeCode, IPendrelOutputFactory::iid,
                           Quor::ComPtrOut<IPendrelOutputFactory>::Bind(factory));
  }
  if (!factory || !m_innerOutput) return E_FAIL;
  Quor::ComPtr<IUnknown> description;
  factory->CreateOutputDescription(m_data, Quor::ComPtrOut<IUnknown>::Bind(description));
  return m_innerOutput->SetupOutput(m_calcId, m_setting, m_channel, description.Get());
}

void ChannelCalcBase::SetOutputRange(float maximum, float minimum, PendrelOutputScaling* scaling) {
  m_output.Clear();
  const OutputScaling derived = ScalingForRange(maximum, minimum);
  m_step = derived.step;
  m_offset = derived.offset;
  if (scaling) *scaling = derived.host;
  // Whatever the range, the limits become unbounded and the data format becomes 4.
  m_outputMaximum = INFINITY;
  m_outputMinimum = -INFINITY;
  m_dataFormat = 4;
  m_formatWord1 = 1;
  m_formatWord2 = 0;
}

}  // namespace ExtLib
