/*
 * Runs `pendrel channel` by parsing the arguments into ChannelOptions and then taking one of two
 * paths. Without --calc, Print opens a recording file or builds the synthetic ECG, adds each
 * --define formula in order to a ComputedChannels set, evaluates the final formula and prints it
 * as samples or events. With --calc, PrintCalculation analyses the recording through an
 * AnalysisSession and prints the module's calculated channel. Each failure becomes a "pendrel
 * channel:" line on err and an exit code: 2 for bad arguments or refused settings, 1 for other
 * errors or when no beats are found, and 0 on success.
 */
#include "host/cli/channel_command.h"

#include <unistd.h>

#include <limits>
#include <stdexcept>

#include "host/channels/channel_error.h"
#include "host/channels/computed_channels.h"
#include "host/cli/beat_usage.h"
#include "host/cli/calculated_channel_printer.h"
#include "host/cli/channel_options.h"
#include "host/cli/message_line.h"
#include "host/cli/open_and_analyse.h"
#include "host/cli/channel_printer.h"
#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "host/recording/synthetic_ecg.h"

namespace PendrelHost {

// The usage text is printed after an argument error. Its measures, options and defaults are plain
// text, so they have to be kept in step with the parsers by hand.
const char* const kChannelCommandUsage =
    "Usage: pendrel channel [OPTIONS] [RECORDING] FORMULA\n"
    "       pendrel channel --calc MEASURE [OPTIONS] [FILE]\n"
    "\n"
    "Prints a computed channel as CSV: time_s,value for a sampled channel (the value empty\n"
    "where a sample is missing), or record,tick,time_s,value for an event channel. RECORDING\n"
    "is a CSV file (time_s and one column per channel) or an EDF, BDF, GDF or MIT/WFDB file;\n"
    "without it, the built-in sample, a synthetic ECG (McSharry et al. 2003), is used. What\n"
    "reading the file changed (signals put on one rate) or left out is said on standard error.\n"
    "\n"
    "FORMULA is in the host's arithmetic channel language: numbers, Ch1/RCh1 (channels by\n"
    "number), channel names (in double quotes when they hold more than letters, digits and\n"
    "_: \"EEG Fpz-Cz\"), + - * /, parentheses and the functions lowpass(x, fc),\n"
    "despike(x, w) (runs of samples narrower than w seconds that leave the signal and come\n"
    "back taken out), differentiate(x, k), resample(x, 1, 1, 1, N, 0, 2) (a Hilbert\n"
    "transformer), normalizeSec(x, W, H, noise), cmpeakdet(x, h, Tmin, p) and sinewave(f).\n"
    "\n"
    "Options:\n"
    "  --define NAME=FORMULA  a named channel that later formulas may use (repeatable)\n"
    "  --from S, --to S       only the rows between these times (time_s)\n"
    "\n"
    "The analysis module's channel calculation:\n"
    "  --calc MEASURE         analyse the recording (or open a document saved by pendrel\n"
    "                         analyse --save) as pendrel analyse does, add the calculation's\n"
    "                         channel with MEASURE picked in its dialog, and print it as\n"
    "                         record,tick,time_s,value, one row a beat (a beat without a\n"
    "                         value has none). MEASURE is the beat measure's name in the\n"
    "                         dialog's list or its code, and gives values in its unit:\n"
    "                           Beat Period (0)            s\n"
    "                           Change in Beat Period (1)  s\n"
    "                           Beat Rate (2)              BPM\n"
    "                           Beat Complexity (5)        no unit (the form factor)\n"
    "                         each value to the step of the channel's 16-bit samples, in the\n"
    "                         shortest text that reads back as the same sample\n"
    "  --channel, --preset, --set  with --calc, the analysis settings of pendrel analyse;\n"
    "                         --from and --to then also make the analysed span\n"
    "  --discard-edits        with --calc, as pendrel analyse --discard-edits\n"
    "  --all-normal           with --calc, as pendrel analyse --all-normal\n"
    "\n"
    "Options of the built-in sample:\n"
    "  --sample-rate HZ       its rate (100 to 10000; default 1000)\n"
    "  --duration S           its length (default 300)\n"
    "  --heart-rate BPM       its mean heart rate (default 60)\n"
    "  --heart-rate-sd BPM    its heart rate's standard deviation (default 1)\n"
    "  --qrs-duration S       its QRS complexes' duration (0.002 to 1; default 0.08)\n"
    "  --noise MV             its white noise's standard deviation (default 0.01)\n"
    "  --baseline-wander MV   its baseline's swing with respiration (default 0.15)\n"
    "  --mains MV             its mains interference's amplitude (default 0)\n"
    "  --mains-frequency HZ   the mains frequency (default 50)\n"
    "  --rate-change S,BPM    from S seconds on, the mean heart rate is BPM\n"
    "  --pause S,LENGTH       the first interval from S seconds on lasts LENGTH seconds\n"
    "  --premature S,PART     the first interval from S seconds on is cut to PART of its\n"
    "                         length, and a compensatory pause follows\n"
    "  --beat-height S,FACTOR the first beat from S seconds on has its QRS complex FACTOR\n"
    "                         times as tall\n"
    "  --seed N               its random seed (default 1)\n"
    "The rhythm's options may be repeated.\n"
    "\n"
    "Example: the peak detector of the beat detection chain over the built-in sample\n"
    "  pendrel channel --define LPF='lowpass(despike(Ch1,0.016),30)' \\\n"
    "    --define DIF='differentiate(LPF,3)' \\\n"
    "    --define HLB='resample(DIF,1,1,1,160,0,2)' --define ENV='DIF*DIF+HLB*HLB' \\\n"
    "    'cmpeakdet(normalizeSec(ENV,5,2.5,0),3,0.3,30)'\n"
    "Example: the heart rate of each beat of the built-in sample\n"
    "  pendrel channel --calc 'Beat Rate' --duration 60\n";

namespace {

// Reading notes are printed only for a loaded file, and they go to err one per line so the CSV on
// out stays machine-readable.
Recording OpenRecording(const ChannelOptions& options, std::FILE* err) {
  if (!options.recording) return MakeSyntheticEcg(options.sample).recording;
  Recording recording = LoadRecordingFile(*options.recording);
  for (const std::string& note : recording.ReadingNotes()) {
    PrintLine(err, "pendrel channel: " + note);
  }
  return recording;
}

// Without --to the range runs to infinity, so each record is printed up to its end; TickRange
// clamps that bound to the record's ticks.
TimeRange PrintedRange(const ChannelOptions& options) {
  return {options.from, options.to.value_or(std::numeric_limits<double>::infinity())};
}

// The recording analysed by the loaded module, and the channel of its channel calculation.
int PrintCalculation(const ChannelOptions& options, std::FILE* out, std::FILE* err) {
  // The session is given err only when err is a terminal; otherwise it gets null, so whatever it
  // would write there never lands in a redirected err.
  AnalysisSession session(isatty(fileno(err)) ? err : nullptr);
  const AnalysisResults results =
      OpenAndAnalyse(session, options.recording, options.sample, options.settings, err);
  // With no beats there is nothing to calculate per beat. The command names the file or the
  // built-in sample in NoBeatsLine's explanation and exits with 1 before any channel is added.
  if (results.beats.empty()) {
    const std::string where = options.recording ? *options.recording : "the built-in sample";
    const std::string line = NoBeatsLine(session.Data(), results.setup, where);
    PrintLine(err, "pendrel channel: " + line);
    return 1;
  }
  // AddCalculatedChannel returns the channel's name, and that name is how PrintCalculatedChannel
  // finds the channel in the document again.
  const std::string name = session.AddCalculatedChannel(*options.calc);
  PrintCalculatedChannel(session.Data(), name, PrintedRange(options), out);
  session.CheckRecordingReads();
  return 0;
}

int Print(const ChannelOptions& options, std::FILE* out, std::FILE* err) {
  const Recording recording = OpenRecording(options, err);
  const EventEnumeratorRegistry registry;
  ComputedChannels channels(recording, registry);
  // Each definition is added and given its formula in the order given, all before the main formula
  // is evaluated, so the main formula can name any of them.
  for (const auto& [name, formula] : options.definitions) channels.SetFormula(channels.Add(name), formula);
  const ChannelValue channel = channels.Evaluate(options.formula);
  const TimeRange range = PrintedRange(options);
  // IsEvents chooses the layout: an event channel gets record,tick,time_s,value rows and a sampled
  // channel gets time_s,value rows.
  if (channel.IsEvents()) {
    PrintEvents(recording, channel, range, out);
  } else {
    PrintSamples(recording, channel, range, out);
  }
  return 0;
}

}  // namespace

// Tells the caller before the run whether the analysis module must be loaded, which only --calc
// needs. A parse error gives false, and RunChannelCommand then parses again and reports the error
// together with the usage text.
bool ChannelCommandNeedsModule(const std::vector<std::string>& arguments) {
  try {
    return ParseChannelOptions(arguments).calc.has_value();
  } catch (const std::invalid_argument&) {
    return false;  // the command says what is wrong with them
  }
}

int RunChannelCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  ChannelOptions options;
  try {
    options = ParseChannelOptions(arguments);
  } catch (const std::invalid_argument& error) {
    PrintLine(err, "pendrel channel: " + std::string(error.what()));
    // The usage follows the error line after a blank line, and the exit code is 2, the same as for
    // refused settings.
    std::fprintf(err, "\n%s", kChannelCommandUsage);
    return 2;
  }
  try {
    return options.calc ? PrintCalculation(options, out, err) : Print(options, out, err);
  } catch (const SettingsRefused& error) {
    PrintLine(err, "pendrel channel: " + std::string(error.what()));
    return 2;
  } catch (const RecordingError& error) {
    PrintLine(err, "pendrel channel: " + std::string(error.what()));
  } catch (const ChannelError& error) {
    // A channel error is prefixed with the main formula's text, so the user sees which expression
    // was being evaluated.
    PrintLine(err, "pendrel channel: " + options.formula + ": " + error.what());
  } catch (const std::exception& error) {
    // This handler catches whatever the more specific ones above leave, so it has to stay last.
    PrintLine(err, "pendrel channel: " + std::string(error.what()));
  }
  return 1;
}

}  // namespace PendrelHost
