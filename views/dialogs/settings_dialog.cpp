/*
 * Runs the analysis settings dialog over a copy of the settings, where each handler writes into
 * the copy alone. The constructor makes a validated edit and an error mark for each entry of
 * kFields, keyed by control id, and lists as source choices only the channels not computed from
 * the source. SetupWindow fills the lists and the controls from the copy; after it, EvBandChange
 * mirrors the band edges that two bands share and keeps every edge's allowed range in step.
 * CanClose runs every check, reads the controls back into the copy, and otherwise shows the
 * warning and sets the refusal text. RunSettingsDialogWindow is registered as the settings dialog
 * runner when the module loads.
 */
#include "views/dialogs/settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "analysis/dialogs/settings_dialog.h"
#include "analysis/module_strings.h"
#include "controls/dialogs/settings_warning_dialog.h"
#include "controls/edits/number_text.h"
#include "core/com_ptr.h"
#include "platform/owl/dialog.h"
#include "views/dialogs/advanced_dialog_runner.h"
#include "views/dialogs/dialog_help.h"
#include "views/dialogs/dialog_module.h"
#include "views/dialogs/refusal_text.h"
#include "views/dialogs/settings_fields.h"

namespace Rhyth {

using namespace SettingsFields;

namespace {

// Preset names are consecutive module strings, so preset 2's name is string 20.
constexpr UINT kFirstPresetNameId = 18;
constexpr UINT kInvalidValueTitleId = 22022;
constexpr UINT kNoChannelTextId = 1009;
constexpr UINT kComputedChannelTextId = 1010;
// The longest number text the number of frequencies is read from.
constexpr std::size_t kCountTextLimit = 30;

// The field that shows the same band edge as this one (VLF high is LF low, LF high is HF low);
// 0 for an edge of one band alone.
int SharedEdgeField(int id) {
  switch (id) {
    case SettingsDialog::kVlfHighEdit: return SettingsDialog::kLfLowEdit;
    case SettingsDialog::kLfLowEdit: return SettingsDialog::kVlfHighEdit;
    case SettingsDialog::kLfHighEdit: return SettingsDialog::kHfLowEdit;
    case SettingsDialog::kHfLowEdit: return SettingsDialog::kLfHighEdit;
    default: return 0;
  }
}

}  // namespace

// m_computedChannels is declared before the loop in the body that reads it, so it is filled by
// then.
SettingsDialog::SettingsDialog(OWL::TWindow* parent, std::vector<Quor::String> channels,
                               Document& document, Settings* copy, IUnknown* hostData)
    : RefusingDialog(parent, kTemplateId, &DialogResourceModule()),
      m_channelNames(std::move(channels)),
      m_computedChannels(ChannelsComputedFromSource(document)),
      m_document(document),
      m_copy(copy),
      m_hostData(hostData),
      m_channel(std::make_unique<OWL::TComboBox>(this, kChannelCombo)),
      m_channelMark(std::make_unique<QuorControls::ErrorProvider>(this, kChannelMark)),
      m_wholeChannel(std::make_unique<OWL::TRadioButton>(this, kWholeChannelRadio)),
      m_selection(std::make_unique<OWL::TRadioButton>(this, kSelectionRadio)),
      m_preset(std::make_unique<OWL::TComboBox>(this, kPresetCombo)),
      m_advanced(std::make_unique<OWL::TButton>(this, kAdvancedButton)),
      m_auto(std::make_unique<OWL::TCheckBox>(this, kAutoCheck)),
      m_excludeEctopics(std::make_unique<OWL::TCheckBox>(this, kExcludeEctopicsCheck)) {
  // These references are released in the destructor, so the copy and the host data stay alive
  // while the advanced dialog may use them.
  m_copy->AddRef();
  if (m_hostData) m_hostData->AddRef();
  // Each choice keeps its channel index. With four channels and channel 2 computed, the choices
  // are 0, 1 and 3.
  for (DWORD index = 0; index < m_channelNames.size(); ++index) {
    if (!m_computedChannels.contains(index)) m_choices.push_back({index, m_channelNames[index]});
  }
  for (const FieldEntry& field : kFields) {
    std::unique_ptr<ValidatingEdit> edit;
    // The frequency count is a whole number and gets an IntEdit; every other field gets a
    // DoubleEdit bounded by its entry's minimum and maximum.
    if (field.id == kFrequencyCountEdit) {
      edit = std::make_unique<IntEdit>(this);
    } else {
      edit = std::make_unique<DoubleEdit>(this, field.id, field.minimum, field.maximum);
    }
    auto mark = std::make_unique<QuorControls::ErrorProvider>(this, field.markId);
    // Each edit reports to its own mark, and both maps use the control id, so Edit, MarkOf and
    // ShowValidity find a field and its mark by the same key.
    edit->SetErrorProvider(mark.get());
    m_marks[field.id] = std::move(mark);
    m_edits[field.id] = std::move(edit);
  }
  m_help = std::make_unique<QuorControls::TBmpTxtButton>(this, kHelpButton, ModuleString(kHelpTipId),
                                                         &DialogResourceModule());
}

SettingsDialog::~SettingsDialog() {
  if (m_hostData) m_hostData->Release();
  m_copy->Release();
}

// find is used rather than operator[], so an unknown id gives null and adds no empty entry to the
// map.
ValidatingEdit* SettingsDialog::Edit(int id) {
  const auto found = m_edits.find(id);
  return found == m_edits.end() ? nullptr : found->second.get();
}

QuorControls::ErrorProvider* SettingsDialog::MarkOf(int id) {
  const auto found = m_marks.find(id);
  return found == m_marks.end() ? nullptr : found->second.get();
}

bool SettingsDialog::AdvancedEnabled() const {
  // Reads the window's enabled state, so it reflects the last EnableAdvanced call or preset
  // refill.
  return ::IsWindowEnabled(m_advanced->GetHandle()) != FALSE;
}

void SettingsDialog::EnableAdvanced(bool enable) { ::EnableWindow(m_advanced->GetHandle(), enable); }

void SettingsDialog::SetupWindow() {
  // The base sets up the control windows first, and only then can the lists take their strings.
  Quor::DialogBase::SetupWindow();
  // Every channel is listed, computed ones included, so a list index equals a channel index;
  // CheckChannel refuses the computed ones.
  for (const Quor::String& name : m_channelNames) m_channel->AddString(name.ToStdWString());
  for (DWORD preset = 0; preset < kPresetCount; ++preset) {
    m_preset->AddString(ModuleString(kFirstPresetNameId + preset).ToStdWString());
  }
  m_help->SetBitmap(kHelpGlyph);
  m_help->Invalidate();
  // The first fill runs while m_setUp is still false, so it skips the marks and band ranges, and
  // EvBandChange ignores the change notices that Show causes.
  TransferToControls();
  m_setUp = true;
}

bool SettingsDialog::CanClose() {
  // Every check runs, so that each problem carries its mark.
  const bool edits = Quor::DialogBase::CanClose();
  const bool channel = CheckChannel();
  // The read into the copy runs only when the edits and the channel pass; a read that then fails,
  // say on the preset, may already have written some values into the copy.
  if (m_setUp && edits && channel && TransferFromControls(*m_copy)) return true;
  QuorControls::DialogSettingsWarningDlg(this).Execute();
  SetRefusal(RefusalText());
  return false;
}

std::u16string SettingsDialog::RefusalText() {
  // The channel mark comes first with no unit, then each field in kFields order, so the warning
  // lists problems in that order.
  std::vector<MarkedField> fields{{u"Data source", u"", m_channelMark.get()}};
  for (const FieldEntry& field : kFields) {
    fields.push_back({Quor::String::FromUtf8(field.label).ToStdWString(), field.unit,
                      m_marks[field.id].get()});
  }
  return Rhyth::RefusalText(fields);
}

// ---- Controls and the copy -----------------------------------------------------------------

std::u16string SettingsDialog::ShownText(int id, double value) {
  // The count is shown rounded to a whole number: 511.6 shows as "512".
  if (id == kFrequencyCountEdit) {
    return Quor::String::FromUtf8(std::to_string(std::llround(value))).ToStdWString();
  }
  // The field shows the settings value times its factor, and ValidValue divides it back. With a
  // factor of 1000, 0.25 shows as 250.
  return static_cast<DoubleEdit&>(*m_edits[id]).FormatValue(value * FieldOf(id)->factor);
}

void SettingsDialog::Show(int id, double value) { m_edits[id]->SetText(ShownText(id, value)); }

void SettingsDialog::TransferToControls() {
  const Settings& copy = *m_copy;
  // An index past the list (a channel gone since) selects none.
  m_channel->SetSelIndex(copy.source.channelIndex < DWORD(m_channel->GetCount())
                             ? int(copy.source.channelIndex)
                             : OWL::CB_ERR);
  // Both options are set explicitly, so exactly one of them shows checked.
  m_wholeChannel->SetCheck(copy.source.selectionOnly ? OWL::BF_UNCHECKED : OWL::BF_CHECKED);
  m_selection->SetCheck(copy.source.selectionOnly ? OWL::BF_CHECKED : OWL::BF_UNCHECKED);
  m_auto->SetCheck(copy.analysis.automaticBinWidth ? OWL::BF_CHECKED : OWL::BF_UNCHECKED);
  Show(kBinWidthEdit, copy.analysis.binWidth);
  Show(kPrrEdit, copy.analysis.prrxThreshold);
  Show(kSdarrEdit, copy.analysis.sdarrSegmentLength);
  m_excludeEctopics->SetCheck(copy.analysis.excludeEctopic ? OWL::BF_CHECKED : OWL::BF_UNCHECKED);
  Show(kRrLowEdit, copy.classifier.rrLow);
  Show(kRrHighEdit, copy.classifier.rrHigh);
  Show(kComplexityLowEdit, copy.classifier.complexityLow);
  Show(kComplexityHighEdit, copy.classifier.complexityHigh);
  // A stored preset past the list selects none, like the channel above.
  m_preset->SetSelIndex(copy.detection.preset < kPresetCount ? int(copy.detection.preset)
                                                             : OWL::CB_ERR);
  Show(kMaxFrequencyEdit, copy.spectrum.maxFrequency);
  Show(kFrequencyCountEdit, copy.spectrum.frequencyCount);
  Show(kVlfLowEdit, copy.spectrum.vlfLow);
  Show(kVlfHighEdit, copy.spectrum.vlfHigh);
  Show(kLfLowEdit, copy.spectrum.lfLow);
  Show(kLfHighEdit, copy.spectrum.lfHigh);
  Show(kHfLowEdit, copy.spectrum.hfLow);
  Show(kHfHighEdit, copy.spectrum.hfHigh);
  // Advanced stays usable only while the copy's preset is Custom.
  EnableAdvanced(copy.detection.preset == kCustomPreset);
  // A refill replaces what was typed: the marks follow the new values.
  if (m_setUp) {
    for (const FieldEntry& field : kFields) ShowValidity(field.id);
    // The band bounds depend on every edge, so they are recomputed after a refill and the band
    // fields are marked again.
    UpdateBandRanges();
  }
}

std::optional<double> SettingsDialog::ValidValue(int id) {
  ValidatingEdit& edit = *m_edits[id];
  // A text that is not a number, or that its validator refuses, gives nullopt, and callers then
  // keep the copy's old value.
  if (!edit.IsNumber() || !edit.IsValid(false)) return std::nullopt;
  if (id == kFrequencyCountEdit) {
    // At most kCountTextLimit characters are parsed; text that is not a whole long gives nullopt.
    const std::optional<long> count = ParseWholeLong(edit.GetText().substr(0, kCountTextLimit));
    if (!count) return std::nullopt;
    return double(*count);
  }
  // Converts back to the settings' units by dividing by the field's factor.
  return static_cast<DoubleEdit&>(edit).GetValue() / FieldOf(id)->factor;
}

bool SettingsDialog::ReadPair(int lowId, int highId, double& low, double& high) {
  const std::optional<double> a = ValidValue(lowId), b = ValidValue(highId);
  if (!a || !b) return false;
  // Typing low 5 and high 2 stores low 2 and high 5; if either field is invalid, neither value is
  // written.
  low = std::min(*a, *b);
  high = std::max(*a, *b);
  return true;
}

bool SettingsDialog::ReadPreset(Settings& into) {
  const int preset = m_preset->GetSelIndex();
  // Nothing chosen (-1) or an index past the presets fails the read.
  if (preset < 0 || DWORD(preset) >= kPresetCount) return false;
  // The && stops at the first preset that fails, so the later ones are then not applied.
  return into.ApplyDetectionPreset(DWORD(preset), DWORD(preset)) &&
         into.ApplyClassifierPreset(DWORD(preset)) && into.ApplySpectrumPreset(DWORD(preset));
}

bool SettingsDialog::ReadChannel(Settings& into) {
  // A refused channel leaves the copy's channel index as it was.
  if (!CheckChannel()) return false;
  into.source.channelIndex = DWORD(m_channel->GetSelIndex());
  into.source.channelWord = kSourceChannelWord;
  return true;
}

bool SettingsDialog::ReadAnalysisGroup(Settings& into) {
  // The check boxes are always read. An invalid SDARR segment length keeps the copy's value and
  // does not fail this read; only bin width and threshold decide the result.
  into.analysis.automaticBinWidth = m_auto->GetCheck() == OWL::BF_CHECKED;
  const std::optional<double> binWidth = ValidValue(kBinWidthEdit);
  const std::optional<double> threshold = ValidValue(kPrrEdit);
  if (binWidth) into.analysis.binWidth = *binWidth;
  if (threshold) into.analysis.prrxThreshold = *threshold;
  if (const std::optional<double> segment = ValidValue(kSdarrEdit)) {
    into.analysis.sdarrSegmentLength = *segment;
  }
  into.analysis.excludeEctopic = m_excludeEctopics->GetCheck() == OWL::BF_CHECKED;
  return binWidth && threshold;
}

bool SettingsDialog::ReadClassificationGroup(Settings& into) {
  ClassifierLimits& limits = into.classifier;
  // Both pairs are read before they are combined, so a valid pair is stored even when the other
  // pair is invalid.
  const bool rr = ReadPair(kRrLowEdit, kRrHighEdit, limits.rrLow, limits.rrHigh);
  const bool complexity =
      ReadPair(kComplexityLowEdit, kComplexityHighEdit, limits.complexityLow, limits.complexityHigh);
  return rr && complexity;
}

bool SettingsDialog::ReadSpectrumGroup(Settings& into) {
  SpectrumParams& spectrum = into.spectrum;
  const std::optional<double> maximum = ValidValue(kMaxFrequencyEdit);
  const std::optional<double> count = ValidValue(kFrequencyCountEdit);
  if (maximum) spectrum.maxFrequency = *maximum;
  // The count came from a whole-number parse, so the conversion drops no fraction.
  if (count) spectrum.frequencyCount = DWORD(*count);
  const bool vlf = ReadPair(kVlfLowEdit, kVlfHighEdit, spectrum.vlfLow, spectrum.vlfHigh);
  const bool lf = ReadPair(kLfLowEdit, kLfHighEdit, spectrum.lfLow, spectrum.lfHigh);
  const bool hf = ReadPair(kHfLowEdit, kHfHighEdit, spectrum.hfLow, spectrum.hfHigh);
  return maximum && count && vlf && lf && hf;
}

bool SettingsDialog::TransferFromControls(Settings& into) {
  // The preset first: the edits read after it win over its classification and spectrum values.
  const bool preset = ReadPreset(into);
  const bool channel = ReadChannel(into);
  // The region is taken from the selection option: checked means selection only.
  into.source.selectionOnly = m_selection->GetCheck() == OWL::BF_CHECKED;
  const bool analysis = ReadAnalysisGroup(into);
  const bool classification = ReadClassificationGroup(into);
  const bool spectrum = ReadSpectrumGroup(into);
  // Every group is read before the results are combined, so each valid part reaches the copy even
  // when another part fails.
  return preset && channel && analysis && classification && spectrum;
}

// With no channel chosen the index would be stored as -1; a channel computed from the source
// would make the detection read its own output.
bool SettingsDialog::CheckChannel() {
  const int chosen = m_channel->GetSelIndex();
  UINT problem = 0;
  // CB_ERR means no item is chosen in the list.
  if (chosen == OWL::CB_ERR) {
    problem = kNoChannelTextId;
  } else if (m_computedChannels.contains(DWORD(chosen))) {
    problem = kComputedChannelTextId;
  }
  // The mark takes the invalid-value title and the reason text; with no problem, its error is
  // cleared.
  if (problem) {
    m_channelMark->SetError(true, ModuleString(kInvalidValueTitleId), ModuleString(problem));
  } else {
    m_channelMark->SetError(false, Quor::String(), Quor::String());
  }
  return problem == 0;
}

// ---- Live band ranges ----------------------------------------------------------------------

std::optional<double> SettingsDialog::TypedNumber(int id) {
  // The validator's range is ignored here, so band bounds follow whatever number is typed;
  // infinities and NaN give nullopt.
  const std::optional<double> value = ParseWholeDouble(m_edits[id]->GetText());
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

void SettingsDialog::ShowValidity(int id) {
  ValidatingEdit& edit = *m_edits[id];
  // A valid field clears its mark; otherwise the validator puts its own message on the mark. A
  // field without a validator keeps its mark as it is.
  if (edit.IsNumber() && edit.IsValid(false)) {
    m_marks[id]->SetError(false, Quor::String(), Quor::String());
  } else if (edit.GetValidator()) {
    edit.GetValidator()->Error(&edit);
  }
}

void SettingsDialog::UpdateBandRanges() {
  const auto number = [this](int id) { return TypedNumber(id); };
  // The maximum frequency is clamped to 0..10 and defaults to 10 when it is not a number: typed 12
  // gives 10, typed "abc" gives 10.
  const double top = std::clamp(number(kMaxFrequencyEdit).value_or(10.0), 0.0, 10.0);
  const auto edge = [&](int id, double fallback) {
    return std::clamp(number(id).value_or(fallback), 0.0, top);
  };
  // Edges are computed in this order so that a blank edge falls back to one already found: a blank
  // LF low takes VLF low.
  const double vlfLow = edge(kVlfLowEdit, 0);
  const double lfLow = edge(kLfLowEdit, vlfLow);
  const double vlfHigh = edge(kVlfHighEdit, vlfLow);
  const double hfLow = edge(kHfLowEdit, lfLow);
  const double lfHigh = edge(kLfHighEdit, vlfHigh);
  const double hfHigh = edge(kHfHighEdit, hfLow);
  // Low edges rise VLF to LF to HF, high edges likewise; no low edge passes its own high edge,
  // and the HF high edge does not pass the maximum frequency. With the shared edges moving
  // together, an edge typed past its neighbour's far edge is marked, as a drag stops there.
  const std::pair<int, double> bounds[] = {
      {kVlfLowEdit, std::min(lfLow, vlfHigh)}, {kLfLowEdit, std::min(hfLow, lfHigh)},
      {kVlfHighEdit, lfHigh},                  {kHfLowEdit, hfHigh},
      {kLfHighEdit, hfHigh},                   {kHfHighEdit, top},
  };
  // With VLF 0–0.04, LF 0.04–0.15, HF 0.15–0.4 and a maximum of 10, the upper bounds are 0.04 for
  // VLF low, 0.15 for LF low and VLF high, 0.4 for HF low and LF high, and 10 for HF high. Every
  // lower bound is 0.
  for (const auto& [id, upper] : bounds) {
    ValidatingEdit& edit = *m_edits[id];
    // A field that already has a float range validator takes the new range; any other field is
    // given a new validator that reports to its mark.
    if (auto* range = dynamic_cast<FltRangeValidator*>(edit.GetValidator())) {
      range->SetRange(0, upper);
    } else {
      edit.SetValidator(new QuorControls::FltRangeValidatorErrProv(0, upper, m_marks[id].get()));
    }
    // The new range can make the same text pass or fail, so the mark is refreshed.
    ShowValidity(id);
  }
}

// Bands that each kept their own edge would overlap, counting frequencies twice, or leave a
// gap that no band counts; a drag in the spectrum plot moves the shared edge for both.
void SettingsDialog::MoveSharedBandEdge(int id) {
  const int other = SharedEdgeField(id);
  // A return of 0 means the field edits an edge of one band only.
  if (!other || m_movingSharedEdge) return;
  const std::u16string text = m_edits[id]->GetText();
  // Equal text means nothing is left to move, and skipping the write avoids one more change
  // notice.
  if (m_edits[other]->GetText() == text) return;
  // The other field's change notice comes back here: it must not move this edge in turn.
  m_movingSharedEdge = true;
  m_edits[other]->SetText(text);
  m_movingSharedEdge = false;
}

// ---- Response table ------------------------------------------------------------------------

bool SettingsDialog::Find(OWL::TEventInfo& info) {
  using Self = SettingsDialog;
  // The table is built once. The maximum frequency and all six band edges share EvBandChange,
  // because each edge's range depends on all of them.
  static const OWL::TResponseTable table{
      {WM_COMMAND, kChannelCombo, OWL::Handler(&Self::EvChannelChange)},
      {WM_COMMAND, kWholeChannelRadio, OWL::Handler(&Self::EvRegionClick)},
      {WM_COMMAND, kSelectionRadio, OWL::Handler(&Self::EvRegionClick)},
      {WM_COMMAND, kPresetCombo, OWL::Handler(&Self::EvPresetChange)},
      {WM_COMMAND, kAdvancedButton, OWL::Handler(&Self::EvAdvanced)},
      {WM_COMMAND, kAutoCheck, OWL::Handler(&Self::EvAuto)},
      {WM_COMMAND, kMaxFrequencyEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kVlfLowEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kVlfHighEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kLfLowEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kLfHighEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kHfLowEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kHfHighEdit, OWL::Handler(&Self::EvBandChange)},
      {WM_COMMAND, kHelpButton, OWL::Handler(&Self::EvHelp)},
  };
  // Events with no entry here go on to the base dialog.
  return OWL::SearchResponseTable(table, info) || Quor::DialogBase::Find(info);
}

LRESULT SettingsDialog::EvChannelChange(WPARAM wParam, LPARAM) {
  // Only a change to a chosen item is taken. A computed channel is still stored in the copy, but
  // CheckChannel marks it and CanClose refuses it.
  if (HIWORD(wParam) != OWL::CBN_SELCHANGE || m_channel->GetSelIndex() == OWL::CB_ERR) return 0;
  m_copy->source.channelIndex = DWORD(m_channel->GetSelIndex());
  m_copy->source.channelWord = kSourceChannelWord;
  CheckChannel();
  return 0;
}

// The two options are one group; the choice goes into the copy at once, so that a preset's
// refill of the controls keeps it.
LRESULT SettingsDialog::EvRegionClick(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != OWL::BN_CLICKED) return 0;
  const bool selection = LOWORD(wParam) == kSelectionRadio;
  m_wholeChannel->SetCheck(selection ? OWL::BF_UNCHECKED : OWL::BF_CHECKED);
  m_selection->SetCheck(selection ? OWL::BF_CHECKED : OWL::BF_UNCHECKED);
  m_copy->source.selectionOnly = selection;
  return 0;
}

LRESULT SettingsDialog::EvPresetChange(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != OWL::CBN_SELCHANGE) return 0;
  const int preset = m_preset->GetSelIndex();
  if (preset < 0 || DWORD(preset) >= kPresetCount) return 0;
  // The presets are applied straight into the copy, which the refill below shows.
  m_copy->ApplyDetectionPreset(DWORD(preset), DWORD(preset));
  m_copy->ApplyClassifierPreset(DWORD(preset));
  m_copy->ApplySpectrumPreset(DWORD(preset));
  // For Custom, the controls are not refilled, so values typed so far stay, and Advanced becomes
  // usable.
  if (m_copy->detection.preset == kCustomPreset) {
    EnableAdvanced(true);
    return 0;
  }
  // The refill shows the copy: the analysis options typed so far go into it first, or the
  // refill would put back what they were when the dialog opened.
  ReadAnalysisGroup(*m_copy);
  TransferToControls();
  return 0;
}

LRESULT SettingsDialog::EvAdvanced(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != OWL::BN_CLICKED) return 0;
  Quor::ComPtr<Settings> clone;
  // The advanced dialog edits a clone, which the ComPtr releases when the handler returns.
  clone.Attach(m_copy->Clone());
  // Only the detection values come back, and only when the advanced dialog ends with OK and they
  // differ; the clone's other values are dropped.
  if (RunAdvancedDialog(*this, m_document, *clone.Get(), m_hostData) &&
      DetectionParams::IsDifferent(clone->detection, m_copy->detection)) {
    m_copy->detection = clone->detection;
  }
  return 0;
}

LRESULT SettingsDialog::EvAuto(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != OWL::BN_CLICKED) return 0;
  // Stores the new automatic bin width state in the copy along with the other analysis options,
  // then sets Advanced from the copy's preset.
  ReadAnalysisGroup(*m_copy);
  EnableAdvanced(m_copy->detection.preset == kCustomPreset);
  return 0;
}

LRESULT SettingsDialog::EvBandChange(WPARAM wParam, LPARAM) {
  // Change notices from before setup, such as those from the first fill, are ignored.
  if (HIWORD(wParam) != OWL::EN_CHANGE || !m_setUp) return 0;
  // The shared edge is mirrored first, so the ranges see the new text in both fields.
  MoveSharedBandEdge(LOWORD(wParam));
  UpdateBandRanges();
  return 0;
}

LRESULT SettingsDialog::EvHelp(WPARAM, LPARAM) {
  static const Quor::String topic(u"Rhyth_Settings2");
  ShowDialogHelp(topic);
  return 0;
}

// ---- Running ---------------------------------------------------------------------------------

int RunSettingsDialogWindow(HWND parent, std::vector<Quor::String> channels, Document& document,
                            Settings& copy, IUnknown* hostData) {
  // Declared before the dialog, so a wrapper made for the host window outlives the dialog.
  std::unique_ptr<OWL::TWindow> attached;
  OWL::TWindow* owner = OWL::TWindow::FromHandle(parent);
  // A host window that has no OWL object gets a wrapper; a null parent leaves the owner null.
  if (!owner && parent) {
    attached = std::make_unique<OWL::TWindow>(parent);
    owner = attached.get();
  }
  SettingsDialog dialog(owner, std::move(channels), document, &copy, hostData);
  // Any result other than IDOK is reported as IDCANCEL.
  return dialog.Execute() == IDOK ? IDOK : IDCANCEL;
}

namespace {
// Registers the runner during static initialisation, before any settings command can run.
const bool kRunnerSet = SetSettingsDialogRunner(&RunSettingsDialogWindow);
}  // namespace

}  // namespace Rhyth

extern "C" {
// The module's link refers to this symbol, which keeps this file and its registration in the
// module.
int RhythSettingsDialogAnchor = 0;
}
