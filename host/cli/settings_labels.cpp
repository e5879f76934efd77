/*
 * Holds the table of settings fields by their labels and turns "LABEL=VALUE" requests into
 * scripted dialog answers. A name is matched through Folded against each label and its former
 * name, and it is the table's label, not the name as given, that gets typed, so an older name
 * reaches the dialog's current field. Settings fields and choices follow the caller's own lines in
 * the settings dialog's answer, while detection fields form a second answer for the advanced
 * dialog.
 */
#include "host/cli/settings_labels.h"

#include <stdexcept>

#include "host/cli/line_words.h"

namespace PendrelHost {

namespace {

using Place = FieldPlace;

// The text before the first '=', trimmed; with no '=', the whole text is the name.
std::string NameOf(const std::string& field) { return Trimmed(field.substr(0, field.find('='))); }

// No '=' gives an empty value; only the first '=' splits, so "A=b=c" gives "b=c".
std::string ValueOf(const std::string& field) {
  const std::size_t equals = field.find('=');
  return equals == std::string::npos ? "" : Trimmed(field.substr(equals + 1));
}

// The first matching entry wins.
const SettingsLabel* FindLabel(const std::string& name) {
  const std::string key = Folded(name);
  for (const SettingsLabel& field : SettingsLabels()) {
    if (Folded(field.label) == key || (field.formerName && Folded(field.formerName) == key)) {
      return &field;
    }
  }
  return nullptr;
}

}  // namespace

const std::vector<SettingsLabel>& SettingsLabels() {
  // A function-local static, built once on the first call; the returned reference stays valid for
  // the rest of the run.
  static const std::vector<SettingsLabel> labels = {
      {"Low pass filter", "Hz", Place::kDetectionField, nullptr, nullptr},
      {"Window", "s", Place::kDetectionField, "Auto levelling", "the Auto levelling window"},
      {"Noise", "", Place::kDetectionField, nullptr, "in the source channel's unit, as the "
                                                     "dialog shows it (e.g. mV)"},
      {"Minimum peak height", "S.D.", Place::kDetectionField, nullptr, nullptr},
      {"Typical QRS width", "ms", Place::kDetectionField, nullptr, nullptr},
      {"Minimum period", "ms", Place::kDetectionField, nullptr, nullptr},
      {"Histogram bin width", "ms", Place::kSettingsField, "Bin width", nullptr},
      {"Auto", "", Place::kChoice, "Automatic bin width", "0 or 1, the bin width found alone"},
      {"pRR threshold", "ms", Place::kSettingsField, "pRRx threshold", nullptr},
      {"SDARR averaging", "s", Place::kSettingsField, "SDARR segment", nullptr},
      {"Exclude ectopics from analysis", "", Place::kChoice, "Exclude ectopics", "0 or 1"},
      {"RR Interval", "ms", Place::kSettingsField, nullptr, "LOW-HIGH"},
      {"RR low limit", "ms", Place::kSettingsField, nullptr, nullptr},
      {"RR high limit", "ms", Place::kSettingsField, nullptr, nullptr},
      {"Complexity", "", Place::kSettingsField, nullptr, "LOW-HIGH"},
      {"Complexity low limit", "", Place::kSettingsField, nullptr, nullptr},
      {"Complexity high limit", "", Place::kSettingsField, nullptr, nullptr},
      {"Maximum frequency", "Hz", Place::kSettingsField, nullptr, nullptr},
      {"Number of frequencies", "", Place::kSettingsField, nullptr, "a whole number"},
      {"Spectral window", "", Place::kChoice, nullptr, "the window's number"},
      {"VLF", "Hz", Place::kSettingsField, nullptr, "LOW-HIGH"},
      {"VLF low", "Hz", Place::kSettingsField, nullptr, nullptr},
      {"VLF high", "Hz", Place::kSettingsField, nullptr, nullptr},
      {"LF", "Hz", Place::kSettingsField, nullptr, "LOW-HIGH"},
      {"LF low", "Hz", Place::kSettingsField, nullptr, nullptr},
      {"LF high", "Hz", Place::kSettingsField, nullptr, nullptr},
      {"HF", "Hz", Place::kSettingsField, nullptr, "LOW-HIGH"},
      {"HF low", "Hz", Place::kSettingsField, nullptr, nullptr},
      {"HF high", "Hz", Place::kSettingsField, nullptr, nullptr},
  };
  return labels;
}

std::string SettingsLabelsHelp(const char* indent) {
  std::string help;
  for (const SettingsLabel& field : SettingsLabels()) {
    std::string line = indent + std::string(field.label);
    // Every entry has a non-null unit, so testing its first character tells an empty unit apart,
    // giving lines such as "Window (s): the Auto levelling window".
    if (*field.unit) line += std::string(" (") + field.unit + ")";
    if (field.note) line += std::string(": ") + field.note;
    help += line + "\n";
  }
  return help;
}

void CheckSettingsField(const std::string& field) {
  // Only the name is checked here; whether the dialog accepts the value is left to the dialog.
  if (!FindLabel(NameOf(field))) {
    throw std::invalid_argument("the settings have no field '" + NameOf(field) + "'");
  }
}

std::vector<win32::ModalDialogAnswer> SettingsAnswers(std::vector<std::u16string> lines,
                                                      const std::vector<std::string>& fields) {
  std::vector<std::u16string> detection;
  for (const std::string& field : fields) {
    CheckSettingsField(field);
    // Never null, since CheckSettingsField has just thrown for any name not in the table.
    const SettingsLabel* label = FindLabel(NameOf(field));
    // " auto levelling = 30 " becomes "Window=30" when Folded matches the former name.
    const std::string typed = std::string(label->label) + "=" + ValueOf(field);
    switch (label->place) {
      case Place::kSettingsField:
        lines.push_back(Wide("type " + typed));
        break;
      case Place::kDetectionField:
        detection.push_back(Wide("type " + typed));
        break;
      // A choice is given as LABEL=VALUE, without the "type " that a field's line carries.
      case Place::kChoice:
        lines.push_back(Wide(typed));
        break;
    }
  }
  // Without detection fields, one answer to the settings dialog is all that is needed.
  if (detection.empty()) return {{IDOK, std::move(lines)}};
  // The detection values are the advanced dialog's, which the Custom preset opens; choosing
  // it keeps the values the dialog holds.
  lines.push_back(u"choose Preset=Custom");
  // This click opens the advanced dialog, which takes the second answer, the detection lines.
  lines.push_back(u"click Advanced...");
  return {{IDOK, std::move(lines)}, {IDOK, std::move(detection)}};
}

}  // namespace PendrelHost
