/*
 * Builds the refusal text from the warning dialog's template and the fields whose marks show, and
 * has RefusingDialog record that text against its run when OK was refused.
 */
#include "views/dialogs/refusal_text.h"

#include "analysis/module_strings.h"
#include "platform/owl/dialog.h"

namespace Rhyth {

namespace {

// The first line of the invalid-settings warning, as its template says it.
std::u16string WarningText() {
  const OWL::TDialogRes warning(ModuleResourceHandle(), u"INVALIDSETTINGSDLG", 0);
  if (warning.IsOK()) {
    for (const win32::DialogControl& control : warning.GetTemplate().controls)
      if (control.className == u"Static" && !control.text.empty()) return control.text;
  }
  // Used when the template cannot be loaded or holds no static control with text.
  return u"One or more settings are invalid and need correcting.";
}

}  // namespace

std::u16string RefusalText(const std::vector<MarkedField>& fields) {
  std::u16string marked;
  for (const MarkedField& field : fields) {
    // An empty mark text means the mark is hidden and the field is valid.
    if (field.mark->GetText().IsEmpty()) continue;
    marked += (marked.empty() ? u" Marked: " : u"; ") + field.label +
              (field.unit.empty() ? u"" : u", in " + field.unit) + u" (" +
              field.mark->GetText().ToStdWString() + u")";
  }
  return WarningText() + marked;
}

int RefusingDialog::Execute() {
  m_refusal.clear();
  // The runs recorded before this one; this run's entry, if one is added, sits at this index.
  const std::size_t run = win32::ShownDialogs().size();
  const int result = Quor::DialogBase::Execute();
  // Recorded only when the dialog did not end with OK, CanClose gave a reason and the run was
  // actually recorded.
  if (result != IDOK && !m_refusal.empty() && run < win32::ShownDialogs().size()) {
    win32::RefuseModalDialogRun(run, m_refusal);
  }
  return result;
}

}  // namespace Rhyth
