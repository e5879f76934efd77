// A host channel object for channel calculations without a host: it answers the channels it is
// told of, makes plain outputs and keeps what the calculation committed.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/quor_string.h"
#include "platform/pendrel/channel_calc.h"
#include "platform/win32/com_object.h"

namespace CalcTest {

// What one Commit call recorded: the output's formula, unit and scaling as read back from it, with
// the flags and the two setting words passed to Commit unchanged.
struct Committed {
  std::string formula;
  std::string unit;
  PendrelOutputScaling scaling;
  DWORD flags;
  DWORD settingLow, settingHigh;
};

// An output that keeps whatever the calculation gives it in its fields; its getters hand the same
// values back, so Commit can read them.
class FakeOutput final : public SimpleUnknownImp2<IPendrelCalcOutput, IPendrelFormulaOutput, 1> {
 public:
  FakeOutput(PendrelOutputScaling scaling, std::string unit) : scaling(scaling), unit(std::move(unit)) {}
  // A zero `present` clears the source; otherwise the channel is kept. The third argument is
  // ignored.
  HRESULT SetSource(DWORD present, DWORD channel, DWORD) override {
    source = present ? std::optional<DWORD>(channel) : std::nullopt;
    return S_OK;
  }
  HRESULT SetFormula(IQuorString* text) override {
    formula = Quor::String(text).ToUtf8String();
    return S_OK;
  }
  HRESULT GetFormula(IQuorString** text) override {
    *text = Quor::String(formula).GetInterface();
    return S_OK;
  }
  HRESULT GetUnit(IQuorString** text) override {
    *text = Quor::String(unit).GetInterface();
    return S_OK;
  }
  HRESULT GetScaling(PendrelOutputScaling* out) override {
    *out = scaling;
    return S_OK;
  }

  PendrelOutputScaling scaling;
  std::string unit;
  std::string formula;
  std::optional<DWORD> source;
};

class FakeCalcChannel final : public NoDeleteUnknownImpBase<IPendrelCalcChannel> {
 public:
  // There is no data object here: the out pointer is set to null and S_FALSE is returned.
  HRESULT GetDataObject(IUnknown** data) override {
    *data = nullptr;
    return S_FALSE;
  }
  // The host's part of a calculation calls it; without a host there is none.
  HRESULT SetupOutput(DWORD, DWORD, LONGLONG) override { return S_OK; }
  HRESULT CreateOutput(const PendrelOutputScaling* scaling, IQuorString* unit,
                       IPendrelCalcOutput** output) override {
    *output = new FakeOutput(*scaling, Quor::String(unit).ToUtf8String());
    return S_OK;
  }
  // Looks the name up, as UTF-8, in `channels`; an unknown name gets the fixed value shown and
  // S_FALSE instead of S_OK.
  HRESULT FindChannel(IQuorString* name, DWORD* channel) override {
    const auto found = channels.find(Quor::String(name).ToUtf8String());
    *channel = found == channels.end() ? 0x80000000 : found->second;
    return found == channels.end() ? S_FALSE : S_OK;
  }
  // Reads the formula, unit and scaling back through the output's getters, so what is kept is what
  // the output holds when Commit is called.
  HRESULT Commit(DWORD low, DWORD high, DWORD flags, IPendrelFormulaOutput* output) override {
    Committed c{};
    IQuorString* text = nullptr;
    output->GetFormula(&text);
    c.formula = Quor::String().Adopt(text).ToUtf8String();
    output->GetUnit(&text);
    c.unit = Quor::String().Adopt(text).ToUtf8String();
    output->GetScaling(&c.scaling);
    c.flags = flags;
    c.settingLow = low;
    c.settingHigh = high;
    // Each Commit replaces the one before, so only the last is kept.
    committed = c;
    return S_OK;
  }
  HRESULT PrepareData(DWORD, DWORD, DWORD) override { return S_OK; }

  // A test fills this before the calculation runs; names not in it are not found.
  std::map<std::string, DWORD> channels;
  std::optional<Committed> committed;
};

}  // namespace CalcTest
