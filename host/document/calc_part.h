// The host's objects behind a module's channel calculation: its part (type (the framework
// core's id << 16) | 17), aggregated in the calculation, through which the calculation sets up
// its output channel; and the output factory the host makes for the output type word a
// calculation names, with the description it gives for a data document. The part lives as
// long as its calculation; factories and descriptions as long as their callers hold them.
#pragma once

#include "host/document/aggregated_part.h"
#include "platform/pendrel/channel_calc.h"
#include "platform/win32/com_object.h"

namespace PendrelHost {

class CalcPart final : public AggregatedPart<CalcPart, IPendrelCalcOutputSetup> {
 public:
  // `outer` is the calculation.
  explicit CalcPart(IUnknown* outer) : AggregatedPart(outer) {}

  // Hands the description's output type, the id and the setting to the channel object.
  HRESULT SetupOutput(DWORD calcId, LONGLONG setting, IUnknown* channel,
                      IUnknown* description) override;

 private:
  friend class AggregatedPart<CalcPart, IPendrelCalcOutputSetup>;
  ~CalcPart() = default;
};

class OutputFactory final : public SimpleUnknownImp1<IPendrelOutputFactory, 1> {
 public:
  explicit OutputFactory(DWORD outputType) : m_outputType(outputType) {}
  HRESULT CreateOutputDescription(IUnknown* dataObject, IUnknown** description) override;

 private:
  DWORD m_outputType;
};

// The calculation part's type word.
DWORD CalcPartType();
// Made inside `outer`, `object` receiving the part's own IUnknown.
HRESULT MakeCalcPart(IUnknown* outer, REFIID iid, void** object);
// The output factory of the output type word `type`.
HRESULT MakeOutputFactory(DWORD type, REFIID iid, void** object);

}  // namespace PendrelHost
