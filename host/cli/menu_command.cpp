/*
 * Runs the menu command: checks its one optional file argument, opens that file or the built-in
 * sample in an analysis session, and prints each menu state line, one per line.
 */
#include "host/cli/menu_command.h"

#include "host/cli/analysis_session.h"
#include "host/cli/message_line.h"
#include "host/framework/menu_commands.h"

namespace PendrelHost {

const char* const kMenuCommandUsage =
    "Usage: pendrel menu [FILE]\n"
    "\n"
    "Prints the analysis module's menu items, one a line, with the state each has over the\n"
    "document: its path, its text and whether it is enabled, disabled or checked. FILE is a\n"
    "recording or a saved document; without it, the built-in sample is open.\n"
    "\n"
    "Example line: Rhyth|Analyse \"Analyze Channel\" enabled\n";

int RunMenuCommand(const std::vector<std::string>& given, std::FILE* out, std::FILE* err) {
  // "--" ends the options: a file's name may then begin with "--".
  const bool optionsEnded = !given.empty() && given[0] == "--";
  const std::vector<std::string> arguments(given.begin() + (optionsEnded ? 1 : 0), given.end());
  // A lone argument may begin with "--" only after "--"; otherwise it is an unknown option. With
  // two or more arguments, the second is named.
  if (arguments.size() > 1 || (!optionsEnded && arguments.size() == 1 && arguments[0].rfind("--", 0) == 0)) {
    PrintLine(err, "pendrel menu: " +
                       (arguments.size() > 1 ? "too many arguments: '" + arguments[1] + "'"
                                             : "unknown option " + arguments[0]) +
                       " (pendrel menu --help)");
    return 2;
  }
  try {
    AnalysisSession session;
    if (arguments.empty()) {
      session.OpenSample({});
    } else {
      session.OpenFile(arguments[0]);
    }
    for (const std::string& line : Tarn::MenuStateLines()) std::fprintf(out, "%s\n", line.c_str());
    return 0;
  } catch (const std::exception& e) {
    PrintLine(err, "pendrel menu: " + std::string(e.what()));
    return 1;
  }
}

}  // namespace PendrelHost
