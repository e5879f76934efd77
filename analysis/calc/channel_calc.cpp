/*
 * ChannelCalc turns a host channel into a formula output channel. The host reads the class names
 * and type words, lets the user edit a settings copy through a dialog, then calls Initialise and
 * Calculate. Calculate takes any given settings into m_settings and derives the unit and range
 * from the mode and the data object's classifier limits. It then creates m_output on the channel,
 * points it at the fiducial channel when one exists, gives it a RhythSelector formula or the
 * constant "0", and commits it. GetShownMeasure, GetSettings and GetOutputName all read
 * m_settings, so they report the settings last taken.
 */
#include "analysis/calc/channel_calc.h"

#include "analysis/calc/calc_dialog.h"
#include "analysis/calc/channel_calc_modes.h"
#include "analysis/calc/classifier_limits_source.h"
#include "analysis/module_strings.h"
#include "analysis/rhyth_guids.h"
#include "core/format_stream.h"
#include "hostframework/extlib/host_calls.h"
#include "hostframework/type_ids.h"
#include "platform/pendrel/documents.h"
#include "platform/win32/bstr.h"
#include "platform/win32/message_box.h"

namespace Rhyth {

namespace {

constexpr UINT kDescriptionId = 8;
// The channel id that stands for no channel.
constexpr DWORD kNoChannelId = 0x80000000;

// The parent window of the dialog: the host window object's frame, when it has one.
HWND ParentWindow(IUnknown* hostWindow) {
  // Without a host window the dialog runs with no parent.
  if (!hostWindow) return nullptr;
  const auto value = ExtLib::Query<IPendrelHostValue>(hostWindow);
  if (!value) return nullptr;
  HWND window = nullptr;
  // The call's result is not checked: the window stays null unless the call writes it.
  value->GetFrameWindow(&window);
  return window;
}

}  // namespace

Quor::String ChannelCalc::ClassDisplayName() { return ModuleString(kModuleNameString); }

Quor::String ChannelCalc::ClassDescription() { return ModuleString(kDescriptionId); }

DWORD ChannelCalc::ClassTypeWord() { return TypeIdClass<&GUID_RhythChannelCalc, 0>::Id(); }

DWORD ChannelCalc::OutputTypeWord() { return TypeIdClass<&GUID_RhythChannelCalcOutput, 0>::Id(); }

HRESULT ChannelCalc::EditSettings(IUnknown* hostWindow, IUnknown* current, IUnknown** edited) {
  if (!edited) return E_POINTER;
  *edited = nullptr;
  // With *edited already null, a cancelled dialog (S_FALSE) or a failure leaves the caller
  // nothing; `current` itself is never changed.
  const Settings* inUse = Settings::From(current);
  Quor::ComPtr<Settings> copy;
  copy.Attach(new Settings);
  // When `current` is no ChannelCalcSettings, the copy keeps its default values and the dialog
  // gets a null original.
  if (inUse) copy->CopyFrom(*inUse);
  if (RunCalcDialog(ParentWindow(hostWindow), inUse, *copy.Get()) != IDOK) return S_FALSE;
  return copy->QueryInterface(IUnknown::iid, reinterpret_cast<void**>(edited));
}

ChannelCalc::ChannelCalc(DWORD calcId, IUnknown* channel, LONGLONG setting)
    : ChannelCalcBase(calcId, channel, setting) {
  m_settings.Attach(new Settings);
}

HRESULT ChannelCalc::QueryInterface(REFIID iid, void** object) {
  // Only ICalcChannelDisplay is answered here; every other interface goes to the base.
  if (iid != ICalcChannelDisplay::iid) return ChannelCalcBase::QueryInterface(iid, object);
  if (!object) return E_POINTER;
  *object = static_cast<ICalcChannelDisplay*>(this);
  AddRef();
  return S_OK;
}

HRESULT ChannelCalc::GetShownMeasure(LONG* measure, BYTE* showLimits) {
  if (!measure || !showLimits) return E_POINTER;
  *measure = m_settings->mode;
  *showLimits = m_settings->ShowsLimits() ? 1 : 0;
  return S_OK;
}

HRESULT ChannelCalc::Initialise(DWORD a, DWORD, DWORD, IUnknown** output,
                                PendrelSampleRatio* ratio, DWORD d, DWORD* word) {
  // The preparation's result is returned, but the output and the other words are still filled in
  // when it fails.
  const HRESULT prepared = Channel() ? Channel()->PrepareData(0, a, d) : E_FAIL;
  if (output) {
    *output = m_output.Get();
    if (*output) (*output)->AddRef();
  }
  if (ratio) *ratio = {1, 1, 0};
  if (word) *word = 0;
  return prepared;
}

HRESULT ChannelCalc::Calculate(IUnknown* settings, DWORD first) {
  if (!Channel()) return E_FAIL;
  // The output type is set up only on the first call, before any output is created.
  if (first) SetupOutput(OutputTypeWord());
  // Settings of another type are ignored, and m_settings keeps its previous values.
  if (const Settings* given = Settings::From(settings)) m_settings->CopyFrom(*given);

  const LONG mode = m_settings->mode;
  const Quor::String unit = CalcModeUnit(mode);
  const OutputRange range = CalcModeRange(mode, ClassifierLimitsOf(DataObject()));
  PendrelOutputScaling scaling{};
  // SetOutputRange takes the maximum first, then the minimum.
  SetOutputRange(float(range.maximum), float(range.minimum), &scaling);

  // The previous output is released first, so a failed CreateOutput leaves m_output empty.
  m_output.Clear();
  HRESULT result = Channel()->CreateOutput(&scaling, ExtLib::TextArgument(unit),
                                           Quor::ComPtrOut<IPendrelCalcOutput>::Bind(m_output));
  // A call that succeeds without giving an output counts as E_FAIL.
  if (FAILED(result) || !m_output) return FAILED(result) ? result : E_FAIL;

  Quor::String formula(u"0");
  if (const std::optional<DWORD> fiducial = FindFiducialChannel()) {
    m_output->SetSource(1, *fiducial, kCalcSourceChannelFlag);
    // For example, mode 2 with interpolation on gives RhythSelector(<fiducial name>,2,1).
    formula = Quor::Format(u"RhythSelector(%1,%2,%3)", Quor::String(kFiducialChannel), mode,
                           m_settings->interpolate ? 1 : 0);
  } else {
    // With no fiducial channel, the formula stays "0" and the source points at no channel.
    m_output->SetSource(0, kNoChannelId, 0);
  }
  result = m_output->SetFormula(ExtLib::TextArgument(formula));
  if (FAILED(result)) return result;
  Quor::ComPtr<IPendrelFormulaOutput> formulaOutput;
  result = m_output->QueryInterface(IPendrelFormulaOutput::iid,
                                    Quor::ComPtrOut<IPendrelFormulaOutput>::Bind(formulaOutput));
  if (FAILED(result)) return result;
  return Channel()->Commit(SettingLow(), SettingHigh(), kCalcSourceChannelFlag,
                           formulaOutput.Get());
}

std::optional<DWORD> ChannelCalc::FindFiducialChannel() const {
  DWORD id = kNoChannelId;
  const HRESULT found =
      Channel()->FindChannel(ExtLib::TextArgument(kFiducialChannel), &id);
  // A success other than S_OK, or the no-channel id, both count as not found.
  if (found != S_OK || id == kNoChannelId) return std::nullopt;
  return id;
}

HRESULT ChannelCalc::GetSettings(IUnknown** settings) {
  if (!settings) return E_POINTER;
  return m_settings->QueryInterface(IUnknown::iid, reinterpret_cast<void**>(settings));
}

HRESULT ChannelCalc::GetCalcFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = kCalcFlags;
  return S_OK;
}

HRESULT ChannelCalc::Reserved9(IUnknown** object) {
  if (object) *object = nullptr;
  return E_NOTIMPL;
}

HRESULT ChannelCalc::GetOutputName(DWORD, BSTR* name) {
  if (!name) return E_POINTER;
  // The channel index is ignored: the name is always the description, " : " and the mode's title.
  Quor::String text = ClassDescription();
  text += u" : ";
  text += CalcModeTitle(m_settings->mode);
  *name = SysAllocString(text.c_str());
  // A null from SysAllocString means the allocation failed.
  return *name ? S_OK : E_OUTOFMEMORY;
}

}  // namespace Rhyth
