/*
 * Backs a module's channel calculation. CalcPart, aggregated in the calculation, reads the output
 * type from a description and passes it, with the calculation's id and setting, to the channel
 * object. OutputFactory makes such descriptions, each carrying the type word the factory was made
 * with.
 */
#include "host/document/calc_part.h"

#include "host/document/host_words.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/held_reference.h"

namespace PendrelHost {

namespace {

constexpr const char* kService = "CalcPart";

// The description the factory hands out; it only reports its type.
class OutputDescription final : public SimpleUnknownImp1<IPendrelOutputDescription, 1> {
 public:
  explicit OutputDescription(DWORD outputType) : m_outputType(outputType) {}
  HRESULT GetOutputType(DWORD* type) override {
    if (!type) return E_POINTER;
    *type = m_outputType;
    return S_OK;
  }

 private:
  DWORD m_outputType;
};

}  // namespace

HRESULT CalcPart::SetupOutput(DWORD calcId, LONGLONG setting, IUnknown* channel,
                              IUnknown* description) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kService, "SetupOutput",
                     "calcId=" + std::to_string(calcId) + ", channel=" + Tarn::Presence(channel) +
                         ", description=" + Tarn::Presence(description));
    IPendrelOutputDescription* output = nullptr;
    IPendrelCalcChannel* context = nullptr;
    if (description) {
      description->QueryInterface(IPendrelOutputDescription::iid, reinterpret_cast<void**>(&output));
    }
    if (channel) channel->QueryInterface(IPendrelCalcChannel::iid, reinterpret_cast<void**>(&context));
    const Tarn::HeldReference<IPendrelOutputDescription> heldOutput(output);
    const Tarn::HeldReference<IPendrelCalcChannel> heldContext(context);
    // If either object is missing or lacks its interface the call is refused; both references are
    // placed in holders before this check, so the early return leaves neither unheld.
    if (!output || !context) return E_INVALIDARG;
    DWORD type = 0;
    output->GetOutputType(&type);
    // The channel object's own result becomes the result of the call.
    return context->SetupOutput(type, calcId, setting);
  });
}

HRESULT OutputFactory::CreateOutputDescription(IUnknown* dataObject, IUnknown** description) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall("OutputFactory", "CreateOutputDescription",
                     "type=" + Tarn::HexWord(m_outputType) + ", data=" + Tarn::Presence(dataObject));
    if (!description) return E_POINTER;
    *description = static_cast<IPendrelOutputDescription*>(new OutputDescription(m_outputType));
    return S_OK;
  });
}

DWORD CalcPartType() {
  return HostWord(GUID_TarnCore, kTarnCalcPartNumber);
}

HRESULT MakeCalcPart(IUnknown* outer, REFIID iid, void** object) {
  return Tarn::Guarded([&] {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The part exists only inside a calculation, which asks for the part's own IUnknown.
    if (!outer) return CLASS_E_NOAGGREGATION;
    if (iid != IUnknown::iid) return E_NOINTERFACE;
    *object = (new CalcPart(outer))->Inner();
    return S_OK;
  });
}

HRESULT MakeOutputFactory(DWORD type, REFIID iid, void** object) {
  return Tarn::Guarded([&] {
    const Tarn::HeldReference<OutputFactory> made(new OutputFactory(type));
    return made->QueryInterface(iid, object);
  });
}

}  // namespace PendrelHost
