/*
 * Lets a person pick one of four beat measures for a channel calculation, and whether it has guide
 * lines, and writes both into the shared ChannelCalcSettings. The combo box lists the measures in
 * kListedModes order, each item carrying its mode as item data, and SetupWindow selects the item
 * whose data equals the stored mode. A selection change writes the mode and check state straight
 * into the settings; CanClose refuses while nothing is selected and otherwise stores both again.
 * RunCalculationDialog, registered as the calc dialog runner during static initialisation, runs
 * the dialog modally over the caller's copy.
 */
#include "views/dialogs/calc_dialog.h"

#include <memory>

#include "analysis/calc/calc_dialog.h"
#include "analysis/calc/channel_calc_modes.h"
#include "analysis/module_strings.h"
#include "controls/dialogs/settings_warning_dialog.h"
#include "views/dialogs/dialog_help.h"
#include "views/dialogs/dialog_module.h"

namespace Rhyth {

namespace {

// The measures in the order the list shows them.
constexpr LONG kListedModes[] = {kCalcModeBeatPeriod, kCalcModeBeatPeriodChange,
                                 kCalcModeBeatRate, kCalcModeBeatComplexity};

// The four names, loaded once per process.
const std::vector<Quor::String>& ListedNames() {
  // The lambda runs on the first call only, and a function-local static is initialised once even
  // when first calls race.
  static const std::vector<Quor::String> names = [] {
    std::vector<Quor::String> loaded;
    for (const LONG mode : kListedModes) loaded.push_back(CalcModeTitle(mode));
    return loaded;
  }();
  return names;
}

}  // namespace

Dialog::Dialog(OWL::TWindow* parent, DWORD word, ChannelCalcSettings* settings)
    : Quor::DialogBase(parent, kTemplateId, &DialogResourceModule()),
      m_word(word),
      m_settings(settings),
      m_parameter(new OWL::TComboBox(this, kParameterCombo)),
      m_guideLines(new OWL::TCheckBox(this, kGuideLinesCheck)),
      m_help(new QuorControls::TBmpTxtButton(this, kHelpButton, ModuleString(kHelpTipId),
                                              &DialogResourceModule())) {
  // The dialog holds a reference on the settings for its lifetime; the destructor releases it
  // after deleting the controls.
  m_settings->AddRef();
}

Dialog::~Dialog() {
  delete m_help;
  delete m_guideLines;
  delete m_parameter;
  m_settings->Release();
}

void Dialog::SetupWindow() {
  Quor::DialogBase::SetupWindow();
  for (std::size_t i = 0; i < std::size(kListedModes); ++i) {
    const int item = m_parameter->AddString(ListedNames()[i].ToStdWString());
    m_parameter->SetItemData(item, kListedModes[i]);
  }
  m_help->SetBitmap(kHelpGlyph);
  // If no item's data equals the stored mode, selected stays CB_ERR and the combo shows no choice,
  // which CanClose then refuses.
  int selected = OWL::CB_ERR;
  for (int i = 0; i < m_parameter->GetCount() && selected == OWL::CB_ERR; ++i) {
    if (LONG(m_parameter->GetItemData(i)) == m_settings->mode) selected = i;
  }
  m_parameter->SetSelIndex(selected);
  m_guideLines->SetCheck(m_settings->first ? OWL::BF_CHECKED : OWL::BF_UNCHECKED);
  EnableGuideLines(m_settings->mode);
}

bool Dialog::CanClose() {
  if (!Quor::DialogBase::CanClose()) return false;
  // A code of CB_ERR would be stored as the measure.
  if (SelectedCode() == OWL::CB_ERR) {
    QuorControls::DialogSettingsWarningDlg(this).Execute();
    return false;
  }
  // The check box is read only here and on a selection change, so ticking it alone changes the
  // settings only when OK closes the dialog.
  m_settings->mode = SelectedCode();
  m_settings->first = m_guideLines->GetCheck() == OWL::BF_CHECKED;
  return true;
}

bool Dialog::Find(OWL::TEventInfo& info) {
  static const OWL::TResponseTable table{
      {WM_COMMAND, kParameterCombo, OWL::Handler(&Dialog::EvParameterChange)},
      {WM_COMMAND, kHelpButton, OWL::Handler(&Dialog::EvHelp)},
  };
  return OWL::SearchResponseTable(table, info) || Quor::DialogBase::Find(info);
}

LRESULT Dialog::EvParameterChange(WPARAM wParam, LPARAM) {
  // Only selection changes matter; other combo notifications return without touching the settings.
  if (HIWORD(wParam) != OWL::CBN_SELCHANGE) return 0;
  const LONG code = SelectedCode();
  if (code == OWL::CB_ERR) return 0;
  m_settings->mode = code;
  m_settings->first = m_guideLines->GetCheck() == OWL::BF_CHECKED;
  EnableGuideLines(code);
  return 0;
}

LRESULT Dialog::EvHelp(WPARAM, LPARAM) {
  static const Quor::String topic(u"Rhyth_Calculations");
  ShowDialogHelp(topic);
  return 0;
}

LONG Dialog::SelectedCode() const {
  const int selected = m_parameter->GetSelIndex();
  // A selection maps to the mode stored as its item data, not to its index in the list.
  return selected == OWL::CB_ERR ? OWL::CB_ERR : LONG(m_parameter->GetItemData(selected));
}

void Dialog::EnableGuideLines(LONG code) {
  // "Change in Beat Period" has no guide lines.
  m_guideLines->EnableWindow(code != kCalcModeBeatPeriodChange);
}

std::u16string Dialog::ApplyAnswerLines(const std::vector<std::u16string>& lines) {
  return ApplyCalcAnswerLines(static_cast<CalcAnswerTarget&>(*this), lines);
}

void Dialog::ChooseMode(LONG mode) {
  for (int i = 0; i < m_parameter->GetCount(); ++i) {
    // A mode that no item carries leaves the selection as it is.
    if (LONG(m_parameter->GetItemData(i)) == mode) m_parameter->Choose(i);
  }
}

void Dialog::SetGuideLines(bool set) {
  // A click rather than SetCheck, so the change reaches the box as a person's would; nothing
  // happens when the box already matches.
  if ((m_guideLines->GetCheck() == OWL::BF_CHECKED) != set) m_guideLines->Click();
}

int RunCalculationDialog(HWND parent, ChannelCalcSettings& copy) {
  std::unique_ptr<OWL::TWindow> attached;
  OWL::TWindow* owner = OWL::TWindow::FromHandle(parent);
  // When the parent handle belongs to no OWL window, a temporary wrapper stands for it during the
  // run; a null parent leaves the owner null.
  if (!owner && parent) {
    attached = std::make_unique<OWL::TWindow>(parent);
    owner = attached.get();
  }
  Dialog dialog(owner, 0, &copy);
  // Any result other than IDOK becomes IDCANCEL.
  return dialog.Execute() == IDOK ? IDOK : IDCANCEL;
}

namespace {
// The runner is registered while this unit's statics are initialised; the flag exists only to make
// that call.
const bool kRunnerSet = SetCalcDialogRunner(&RunCalculationDialog);
}  // namespace

}  // namespace Rhyth

extern "C" {
int RhythCalcDialogAnchor = 0;
}
