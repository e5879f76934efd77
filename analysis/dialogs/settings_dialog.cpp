/*
 * Runs the settings dialog through a runner set at load, or else through the window-less scripted
 * dialog, which edits only the caller's copy of the settings. The scripted dialog takes its answer
 * from the queued scripts. On OK it applies any text lines through the answer-line code, serving
 * as that code's target: it offers source channels, sets presets, takes shared band edges and
 * checks the values together. Clearing the scripts clears the advanced dialog's as well.
 */
#include "analysis/dialogs/settings_dialog.h"

#include <algorithm>
#include <string_view>

#include "analysis/dialogs/scripted_advanced_dialog.h"
#include "analysis/dialogs/dialog_scripts.h"
#include "analysis/document/document.h"

namespace Rhyth {

namespace {

using Scripts = DialogScripts<ScriptedSettingsDialog>;

// Constant-initialised: a runner set by static construction in another unit is never lost.
SettingsDialogRunner g_runner = nullptr;

}  // namespace

// Starts from the channel calculation's channels and adds the channel of each detector output
// found in the detector's map; missing outputs and outputs without a channel are skipped.
std::set<DWORD> ChannelsComputedFromSource(Document& document) {
  std::set<DWORD> own(document.CalcChannels().begin(), document.CalcChannels().end());
  RhythDetector& detector = document.Detector();
  for (const Quor::String& name :
       {detector.LowPassName(), detector.DerivativeName(), detector.ResampledName(),
        detector.EnvelopeName(), detector.NormalisedName(), detector.PeaksName(),
        detector.FiducialName()}) {
    const auto entry = detector.Find(name);
    if (entry != detector.End() && !entry->second.channel.IsNone()) {
      own.insert(entry->second.channel.index);
    }
  }
  return own;
}

bool SetSettingsDialogRunner(SettingsDialogRunner run) {
  g_runner = run;
  return true;
}

int RunSettingsDialog(HWND parent, std::vector<Quor::String> channels, Document& document,
                      Settings& copy, IUnknown* hostData) {
  // A set runner replaces the scripted dialog entirely.
  if (g_runner) return g_runner(parent, std::move(channels), document, copy, hostData);
  ScriptedSettingsDialog dialog(parent, std::move(channels), document, copy);
  return dialog.Execute();
}

ScriptedSettingsDialog::ScriptedSettingsDialog(HWND parent, std::vector<Quor::String> channels,
                                               Document& document, Settings& copy)
    : m_parent(parent), m_document(document), m_copy(copy) {
  const std::set<DWORD> own = ChannelsComputedFromSource(document);
  // A channel's index is its position in `channels`; computed channels are skipped and the rest
  // are moved into the choices.
  for (DWORD index = 0; index < channels.size(); ++index) {
    if (!own.contains(index)) m_choices.push_back({index, std::move(channels[index])});
  }
}

int ScriptedSettingsDialog::Execute() {
  const win32::ModalDialogAnswer answer = Scripts::RunWithLines(*this, u"SettingsDialog");
  // Cancel, or an OK with no lines, is returned unchanged.
  if (answer.answer != IDOK || answer.lines.empty()) return answer.answer;
  const std::u16string refusal = ApplySettingsAnswerLines(*this, answer.lines);
  if (refusal.empty()) return IDOK;
  // The copy is part changed: the answer becomes Cancel, so the command drops it.
  win32::RefuseModalDialogAnswer(refusal);
  return IDCANCEL;
}

bool ScriptedSettingsDialog::ChooseSource(DWORD index) {
  // Only offered indexes pass, so a computed channel cannot become the source this way.
  const bool offered = std::any_of(m_choices.begin(), m_choices.end(),
                                   [index](const SourceChoice& c) { return c.index == index; });
  if (!offered) return false;
  m_copy.source.channelIndex = index;
  m_copy.source.channelWord = kSourceChannelWord;
  return true;
}

void ScriptedSettingsDialog::PickPreset(DWORD preset) {
  m_copy.ApplyDetectionPreset(preset, preset);
  m_copy.ApplyClassifierPreset(preset);
  m_copy.ApplySpectrumPreset(preset);
}

int ScriptedSettingsDialog::PressAdvanced() {
  Quor::ComPtr<Settings> clone;
  clone.Attach(m_copy.Clone());
  int answer = IDCANCEL;
  {
    ScriptedAdvancedDialog advanced(m_parent, m_document.Host(), *clone.Get());
    answer = advanced.Execute();
  }
  // Only detection values come back, and only on OK; other edits to the clone are dropped with it.
  if (answer == IDOK && DetectionParams::IsDifferent(clone->detection, m_copy.detection)) {
    m_copy.detection = clone->detection;
  }
  return answer;
}

bool ScriptedSettingsDialog::ShowValue(const char* label, double value) {
  const std::string_view name(label);
  SpectrumParams& bands = m_copy.spectrum;
  // Example: "LF low=0.05" sets vlfHigh and lfLow to 0.05 and returns true, so SetField writes
  // nothing more. Other labels return false and go through the field's accessor.
  if (name == "VLF high" || name == "LF low") {
    bands.vlfHigh = bands.lfLow = value;
    return true;
  }
  if (name == "LF high" || name == "HF low") {
    bands.lfHigh = bands.hfLow = value;
    return true;
  }
  return false;
}

SettingsAnswerTarget::TogetherProblem ScriptedSettingsDialog::CheckTogether() {
  // Equal limits count as out of order. RR is tested before complexity, and the spectrum last, so
  // only the first problem is reported.
  if (m_copy.classifier.rrLow >= m_copy.classifier.rrHigh) return TogetherProblem::kRROrder;
  if (m_copy.classifier.complexityLow >= m_copy.classifier.complexityHigh) {
    return TogetherProblem::kComplexityOrder;
  }
  if (!AreUsableValues(m_copy.analysis, m_copy.spectrum)) return TogetherProblem::kSpectrum;
  return TogetherProblem::kNone;
}

void ScriptSettingsDialog(int answer, SettingsDialogScript script) {
  Scripts::Queue(answer, std::move(script));
}

void ClearSettingsDialogScripts() {
  Scripts::Clear();
  // The advanced dialog's queued scripts go as well, since PressAdvanced may run that dialog.
  DialogScripts<ScriptedAdvancedDialog>::Clear();
}

}  // namespace Rhyth
