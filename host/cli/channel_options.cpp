/*
 * Turns the `pendrel channel` arguments into ChannelOptions in one pass. Flags are taken alone, an
 * option with a value takes the next argument, and everything else is collected as positional. At
 * the end, the --calc form and the formula form are checked against the positional arguments. The
 * last analysis-only option seen is remembered so that using one without --calc can be refused.
 */
#include "host/cli/channel_options.h"

#include <stdexcept>

#include "host/cli/option_values.h"
#include "host/cli/sample_options.h"

namespace PendrelHost {

namespace {

void Define(ChannelOptions& options, const std::string& definition) {
  const std::size_t equals = definition.find('=');
  // A definition with an empty name such as "=x" is refused, while an empty formula such as "N="
  // passes. Everything after the first '=' is the formula, so "A=B=C" defines A as "B=C".
  if (equals == std::string::npos || equals == 0) {
    throw std::invalid_argument("--define needs NAME=FORMULA, not '" + definition + "'");
  }
  options.definitions.emplace_back(definition.substr(0, equals), definition.substr(equals + 1));
}

}  // namespace

ChannelOptions ParseChannelOptions(const std::vector<std::string>& arguments) {
  ChannelOptions options;
  std::vector<std::string> positional;
  std::string analysisOption;  // one that applies only with --calc
  bool optionsEnded = false;   // by "--": a file's name may then begin with "--"
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" or a word like "-5" counts as positional, as does every argument after "--".
    if (optionsEnded || argument.size() < 2 || argument.rfind("--", 0) != 0) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--discard-edits" || argument == "--all-normal") {
      bool& flag = argument == "--all-normal" ? options.settings.allNormal
                                              : options.settings.discardEdits;
      flag = true;
      analysisOption = argument;
      continue;
    }
    // The value is always the next argument, even one that begins with "--". For example, "--from
    // --to" hands "--to" to NumberArgument as the value of --from.
    if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
    const std::string& value = arguments[++i];
    if (argument == "--define") {
      Define(options, value);
    } else if (argument == "--calc") {
      options.calc = value;
    } else if (argument == "--from") {
      // --from and --to serve both uses: they bound the printed rows and also go to the analysis
      // settings. Unlike the other settings options they do not set analysisOption, so they are
      // allowed without --calc.
      options.from = NumberArgument(argument, value);
      ParseSettingsOption(argument, value, options.settings);
    } else if (argument == "--to") {
      options.to = NumberArgument(argument, value);
      ParseSettingsOption(argument, value, options.settings);
    } else if (IsSettingsOption(argument)) {
      ParseSettingsOption(argument, value, options.settings);
      analysisOption = argument;
    } else if (!ParseSampleOption(argument, value, options.sample)) {
      throw std::invalid_argument("unknown option " + argument);
    }
  }
  if (options.calc) {
    if (!options.definitions.empty()) throw std::invalid_argument("--define does not apply with --calc");
    // With --calc there is at most one positional argument, the recording or saved document.
    if (positional.size() > 1) throw std::invalid_argument("too many arguments: '" + positional[1] + "'");
    if (!positional.empty()) options.recording = positional[0];
    return options;
  }
  if (!analysisOption.empty()) throw std::invalid_argument(analysisOption + " applies only with --calc");
  if (positional.empty()) throw std::invalid_argument("a formula is needed");
  if (positional.size() > 2) throw std::invalid_argument("too many arguments: '" + positional[2] + "'");
  // Without --calc the formula is the last positional argument, and a recording is named only when
  // there are two.
  if (positional.size() == 2) options.recording = positional[0];
  options.formula = positional.back();
  return options;
}

}  // namespace PendrelHost
