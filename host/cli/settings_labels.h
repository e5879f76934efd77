// The fields of the analysis settings that `--set` and a script's `set` line name, by the labels
// the settings dialogs show beside them, each with the unit it is entered in there. A value is
// entered as a person enters it: typed into the field of its label (the detection values into
// the advanced dialog of the Custom preset), so that `--set` takes or refuses a text exactly
// as the dialog's `type` line does; a check box or a choice without a field goes by its
// label=value. Constant tables; nothing is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/message_box.h"

namespace PendrelHost {

// Where a field's value is entered.
enum class FieldPlace {
  kSettingsField,   // typed into the settings dialog
  kDetectionField,  // typed into the advanced dialog of the Custom preset
  kChoice,          // a check box or choice: LABEL=VALUE in the dialog's own words
};

struct SettingsLabel {
  const char* label;
  const char* unit;       // as the dialog shows it beside the field; empty for none
  FieldPlace place;
  const char* formerName; // an older name still taken; null for none
  const char* note;       // what the value is, for the help; null for a plain number
};

const std::vector<SettingsLabel>& SettingsLabels();

// The lines of the settings help: each label with its unit.
std::string SettingsLabelsHelp(const char* indent);

// Throws std::invalid_argument when no field has the label of `field` ("LABEL=VALUE").
void CheckSettingsField(const std::string& field);

// The answers of the settings dialog (and of the advanced dialog it opens for detection
// values) that set `fields` ("LABEL=VALUE" each, checked) after the dialog's other `lines`.
std::vector<win32::ModalDialogAnswer> SettingsAnswers(std::vector<std::u16string> lines,
                                                      const std::vector<std::string>& fields);

}  // namespace PendrelHost
