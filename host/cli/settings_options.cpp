/*
 * Reads the settings options into a SettingsRequest and applies it. The region becomes the
 * session's selection, while the preset, the channel and selection-only become answer lines.
 * SettingsAnswers then appends the --set fields, and the settings menu command is fired with those
 * answers queued for its dialogs.
 */
#include "host/cli/settings_options.h"

#include "core/quor_string.h"
#include "host/cli/analysis_session.h"
#include "host/cli/dialog_answer.h"
#include "host/cli/option_values.h"
#include "host/cli/settings_labels.h"

namespace PendrelHost {

namespace {

// Converted from UTF-8 to the UTF-16 text that dialog answer lines are given in.
std::u16string Line(const std::string &name, const std::string &value) {
  return Quor::String::FromUtf8(name + "=" + value).ToStdWString();
}

// The preset first, so that fields set beside it are not overwritten by it; the fields follow
// (settings_labels.h).
std::vector<std::u16string> AnswerLines(const SettingsRequest &request) {
  std::vector<std::u16string> lines;
  if (request.preset)
    lines.push_back(Line("preset", *request.preset));
  if (request.channel)
    lines.push_back(Line("channel", *request.channel));
  // Either end alone restricts the analysis to the selection.
  if (request.from || request.to)
    lines.push_back(Line("selectionOnly", "1"));
  return lines;
}

} // namespace

bool IsSettingsOption(const std::string &option) {
  return option == "--from" || option == "--to" || option == "--channel" ||
         option == "--preset" || option == "--set";
}

void ParseSettingsOption(const std::string &option, const std::string &value,
                         SettingsRequest &request) {
  if (option == "--from" || option == "--to") {
    const double seconds = NumberArgument(option, value);
    if (seconds < 0)
      throw std::invalid_argument(option + " must be 0 s or later");
    (option == "--from" ? request.from : request.to) = seconds;
    // Checked whichever of the two comes second, so "--from 10 --to 5" is refused at --to, and an
    // equal end is refused too.
    if (request.from && request.to && *request.to <= *request.from) {
      throw std::invalid_argument("--to must come after --from");
    }
  } else if (option == "--channel") {
    request.channel = value;
  } else if (option == "--preset") {
    request.preset = value;
  } else if (option == "--set") {
    if (value.find('=') == std::string::npos) {
      throw std::invalid_argument("--set needs NAME=VALUE, not '" + value +
                                  "'");
    }
    // Checked while parsing, so an unknown label is refused before any session work is done.
    CheckSettingsField(value);
    request.fields.push_back(value);
  } else {
    throw std::invalid_argument("unknown option " + option);
  }
}

void ApplySettings(AnalysisSession &session, const SettingsRequest &request) {
  // A missing --from starts at 0 s; a missing --to is passed on unset.
  if (request.from || request.to)
    session.SelectSeconds(request.from.value_or(0.0), request.to);
  // The last argument is the message given when firing the menu shows no dialog to answer.
  AnswerNextDialogs(SettingsAnswers(AnswerLines(request), request.fields),
                    [&] { session.FireMenu(u"Rhyth|Settings"); },
                    "the settings command showed no settings dialog");
}

} // namespace PendrelHost
