/*
 * Runs a session script for `pendrel run`. RunRunCommand checks its arguments and opens the file.
 * RunScript reads the file line by line against one AnalysisSession, and RunLine carries out a
 * line's verb. Each line is offered to the scripted dialog first, then to the device sampling, and
 * only then to RunLine, which tries the plot-view lines before its own verbs and the plot-edit
 * lines last. After each line come, in order, the unanswered-question check, the queued answers,
 * the module's messages and the beat-usage notes. The first failing line is reported by script
 * name and line number and ends the run with status 1.
 */
#include "host/cli/run_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "core/quor_string.h"
#include "host/cli/analysis_session.h"
#include "host/cli/beat_usage.h"
#include "host/cli/dialog_lines.h"
#include "host/cli/measurement_printer.h"
#include "host/cli/message_line.h"
#include "host/cli/option_values.h"
#include "host/cli/output_extensions.h"
#include "host/cli/plot_edit_lines.h"
#include "host/cli/plot_view_lines.h"
#include "host/cli/sampling_lines.h"
#include "host/cli/sample_options.h"
#include "host/cli/script_answers.h"
#include "host/cli/script_lines.h"
#include "host/cli/settings_options.h"
#include "host/cli/unanswered_question.h"
#include "platform/win32/message_box.h"

namespace PendrelHost {

// Describes the lines RunScript accepts, including those its dialog, sampling, plot-view and
// plot-edit helpers take.
const char* const kRunCommandUsage =
    "Usage: pendrel run SCRIPT\n"
    "\n"
    "Runs a session script: one action a line, '#' starts a comment. An error names the line\n"
    "and stops the script with a non-zero status.\n"
    "\n"
    "  open FILE                  open a recording or a saved document\n"
    "  open sample [OPTION VALUE]...\n"
    "                             open the built-in sample (options as in pendrel channel)\n"
    "  select FROM [TO]           select these seconds of the first record (TO: to its end)\n"
    "  point T                    select the one sample at T seconds\n"
    "  menu TEXT                  run the menu item of this text or path (in either letter\n"
    "                             case; pendrel menu lists them), e.g. menu Rhyth|Analyse,\n"
    "                             menu Add Beat Marker\n"
    "  open device FILE           an empty document over the simulated acquisition device,\n"
    "                             which replays FILE into it as it samples (the module's\n"
    "                             online mode, menu Rhyth|OnlineMode, needs such a document)\n"
    "  open device sample [OPTION VALUE]...\n"
    "                             the same with the built-in sample\n"
    "  start sampling             the device starts sampling\n"
    "  sample SECONDS             the device records SECONDS more of the recording\n"
    "  stop sampling              the device stops (also at the script's end)\n"
    "  answer ok|cancel|yes|no    the answer to the next message box the module shows, and\n"
    "                             to no dialog; an answer that no box took by the end of the\n"
    "                             script is an error. A question (such as before settings or\n"
    "                             a new region discard beats edited by hand) that no answer\n"
    "                             line answers stops the script, cancelled\n"
    "  print [csv]                print the measurements as the host's measurement table\n"
    "                             shows them (an undefined one as a dash, empty in CSV); with\n"
    "                             no analysis or no interval in it, an error\n"
    "  save FILE                  save the document with its analysis\n"
    "  export rr FILE             write the RR intervals (an error without an analysis)\n"
    "  export beats FILE          write the beats as CSV, as analyse --beats\n"
    "  preset NAME                pick a species preset in the settings dialog (as analyse\n"
    "                             --preset)\n"
    "  set LABEL=VALUE            enter a field of the settings by its label, in the unit the\n"
    "                             dialog shows (as analyse --set, whose help lists the labels),\n"
    "                             e.g. set RR Interval=600-1100, set Low pass filter=40\n"
    "  calc MEASURE [NAME=VALUE]...\n"
    "                             add the channel calculation's channel, its dialog answered\n"
    "                             with the beat measure (Beat Period, Change in Beat Period,\n"
    "                             Beat Rate, Beat Complexity, or its code) and OK; further\n"
    "                             fields by label, e.g. calc Beat Rate; Set Guide Lines=0\n"
    "  drag band EDGE HZ          drag a band edge of the spectrum plot to HZ (EDGE: VLF low,\n"
    "                             VLF high, LF low, LF high, HF low or HF high); the edges on\n"
    "                             its line move with it, as far as the neighbouring lines\n"
    "  drag box EDGE VALUE        drag an edge of the classifier plot's box to VALUE (EDGE:\n"
    "                             left or right, in ms; bottom or top, the form factor)\n"
    "  click VIEW N               click the N-th point (from 1) of a plot view: tachogram,\n"
    "                             rr-histogram, delta-rr-histogram, poincare, spectrum or\n"
    "                             classifier\n"
    "  scale VIEW x|y NAME=VALUE...\n"
    "                             set a plot view's scale range in its dialog (the scale menu's\n"
    "                             Set Scale...), by the fields' labels: Left and Right for x,\n"
    "                             Bottom and Top for y, e.g. scale tachogram y Bottom=900 Top=1100\n"
    "  zoom VIEW [x|y]            press a scale's zoom-in button (both scales without x or y)\n"
    "  unzoom VIEW [x|y]          press a scale's zoom-out button\n"
    "  copy VIEW FILE             copy a plot view and write what the clipboard holds: FILE.emf\n"
    "                             (the picture) or FILE.svg (its SVG text)\n"
    "  print VIEW FILE.pdf        print a plot view to a PDF file\n"
    "                             A view's scale ranges are kept with the document, so that its\n"
    "                             next picture (copy, print) shows them.\n"
    "  dialog MENU                open the dialog of this menu item and fill it in with the\n"
    "                             lines up to ok or cancel, e.g. dialog Rhyth|Settings:\n"
    "    type LABEL=TEXT          type into the field of this label (a pair of fields under\n"
    "                             one label takes LOW-HIGH), e.g. type RR Interval=800-1200\n"
    "    choose LIST=ITEM         choose an item of a list, e.g. choose Preset=Mouse\n"
    "    click CAPTION            click a button, option or check box, e.g. click Selection\n"
    "                             (a button whose caption ends in ... opens a dialog of its\n"
    "                             own, filled in with the lines up to its ok or cancel, e.g.\n"
    "                             click Advanced... in the settings of the Custom preset)\n"
    "    preview FILE             write the preview of the detector settings (Advanced...)\n"
    "                             as a PNG picture: the selection, else the recording's first\n"
    "                             ten seconds\n"
    "    ok | cancel              press OK (what the dialog refuses stops the script with its\n"
    "                             warning and the marked fields) or Cancel, which leaves all\n"
    "                             as it was: none of the dialog's lines is done\n"
    "\n"
    "The settings dialog takes its answer with OK; a setting it refuses stops the script.\n"
    "After a line that changed the analysis, standard error says when the classifier's limits\n"
    "left beats out, and how to keep them.\n"
    "Each drag and click opens its plot view, hands the view what the gesture hands it, and\n"
    "prints what changed; a value the view refuses stops the script.\n";

namespace {

// Words are matched exactly, so only lower-case answers are accepted: "OK" is refused.
int Answer(const std::string& word) {
  if (word == "ok") return IDOK;
  if (word == "cancel") return IDCANCEL;
  if (word == "yes") return IDYES;
  if (word == "no") return IDNO;
  throw std::invalid_argument("answer takes ok, cancel, yes or no, not '" + word + "'");
}

// The count includes the verb and the range is inclusive. Callers give 99 as the bound for lines
// whose file name or text is read from line.rest and may hold blanks: "save my file" has three
// words.
void Need(const std::vector<std::string>& words, std::size_t least, std::size_t most,
          const char* form) {
  if (words.size() < least || words.size() > most) {
    throw std::invalid_argument(std::string("expected: ") + form);
  }
}

void OpenSample(AnalysisSession& session, const std::vector<std::string>& words) {
  SyntheticEcgSettings sample;
  // The words are "open", "sample" and then option-value pairs, so a valid line has an even count.
  // "open sample NAME VALUE" has four words and reads one pair starting at index 2, and words[i +
  // 1] is then always in range.
  if (words.size() % 2 != 0) throw std::invalid_argument("each sample option needs a value");
  for (std::size_t i = 2; i < words.size(); i += 2) {
    if (!ParseSampleOption(words[i], words[i + 1], sample)) {
      throw std::invalid_argument("unknown sample option " + words[i]);
    }
  }
  session.OpenSample(sample);
}

void RunLine(AnalysisSession& session, const ScriptLine& line, std::FILE* out) {
  const std::vector<std::string>& words = line.words;
  const std::string& verb = words[0];
  // Tried first because "print VIEW FILE" shares its verb with the measurements' print below;
  // "print" and "print csv" come back false and fall through.
  if (RunPlotViewLine(session, line, out)) return;
  if (verb == "open") {
    Need(words, 2, 99, "open FILE, or open sample [OPTION VALUE]...");
    if (words[1] == "sample") {
      OpenSample(session, words);
    } else {
      // The file is the whole rest of the line, so a name with blanks is kept as written.
      session.OpenFile(line.rest);
    }
  } else if (verb == "select") {
    Need(words, 2, 3, "select FROM [TO]");
    std::optional<double> to;
    // Without TO the selection runs to the end of the first record.
    if (words.size() == 3) to = NumberArgument("select", words[2]);
    session.SelectSeconds(NumberArgument("select", words[1]), to);
  } else if (verb == "point") {
    Need(words, 2, 2, "point T");
    session.SelectPoint(NumberArgument("point", words[1]));
  } else if (verb == "menu") {
    Need(words, 2, 99, "menu TEXT");
    // The whole rest of the line is one menu text, so "menu Add Beat Marker" names a single item.
    session.FireMenu(Quor::String::FromUtf8(line.rest).ToStdWString());
  } else if (verb == "answer") {
    Need(words, 2, 2, "answer ok|cancel|yes|no");
    // Only queues the answer for the next message box; RunScript records this line's number for
    // the check at the end.
    win32::QueueBoxOnlyAnswer(Answer(words[1]));
  } else if (verb == "print") {
    Need(words, 1, 2, "print [csv]");
    // A second word is accepted only when it is exactly csv.
    if (words.size() == 2 && words[1] != "csv") throw std::invalid_argument("expected: print [csv]");
    const AnalysisResults results = session.Results();
    if (!results.Analysed()) {
      throw SessionError("there is no analysis to print (menu Rhyth|Analyse makes one)");
    }
    const BeatUsage usage = CountBeatUsage(results.beats);
    // An analysis with no beat entered into an interval has no measurements, and the results
    // supply the text that says so.
    if (usage.entered == 0) throw SessionError(results.usageTexts.noInterval);
    if (words.size() == 2) {
      PrintMeasurementCsv(results.measurements, out);
    } else {
      PrintMeasurementTable(results.measurements, out);
    }
  } else if (verb == "save") {
    Need(words, 2, 99, "save FILE");
    CheckOutputExtension(line.rest, WrittenKind::kDocument);
    session.Save(line.rest);
  } else if (verb == "export") {
    Need(words, 3, 99, "export rr FILE, or export beats FILE");
    // Everything after the second word, so "export rr my rr.txt" writes "my rr.txt".
    const std::string file = line.After(2);
    if (words[1] == "rr") {
      CheckOutputExtension(file, WrittenKind::kText);
      session.WriteRRIntervals(file);
    } else if (words[1] == "beats") {
      CheckOutputExtension(file, WrittenKind::kCsv);
      session.WriteBeats(file);
    } else {
      throw std::invalid_argument("export writes rr or beats, not '" + words[1] + "'");
    }
  } else if (verb == "calc") {
    Need(words, 2, 99, "calc MEASURE [; NAME=VALUE]...");
    // The rest of the line carries the measure and any further NAME=VALUE fields.
    const std::string name = session.AddCalculatedChannel(line.rest);
    std::fprintf(out, "added channel %s\n", name.c_str());
  } else if (verb == "set" || verb == "preset") {
    Need(words, 2, 99, verb == "set" ? "set NAME=VALUE" : "preset NAME");
    SettingsRequest request;
    // Both verbs reuse the analyse option parser by prefixing "--", so a script line and a
    // command-line option accept the same text.
    ParseSettingsOption("--" + verb, line.rest, request);
    ApplySettings(session, request);
  } else if (!RunPlotEditLine(session, words, out)) {
    throw std::invalid_argument("unknown action '" + verb + "' (pendrel run --help lists them)");
  }
}

// A question of the module's that no answer line answered was cancelled: the script says so
// and stops rather than go on from a state its author did not choose.
void StopAtUnansweredQuestion() {
  // A question the module asked while this line ran, with no queued answer to take it, turns the
  // line into an error.
  if (const std::optional<std::string> question = UnansweredQuestion()) {
    throw std::runtime_error("the module asked \"" + *question +
                             "\" and no answer line answered it, so it was cancelled: put "
                             "answer ok or answer cancel before this line");
  }
}

}  // namespace

int RunScript(std::istream& script, const std::string& name, std::FILE* out, std::FILE* err) {
  // One session and one of each helper last across all lines, so an open dialog, a sampling device
  // or a queued answer carries on from line to line.
  AnalysisSession session;
  ScriptedDialog dialog;
  ScriptedSampling sampling;
  PendingAnswers answers;
  BeatUsageNotes notes;
  ScriptReader reader(script);
  ScriptLine line;
  while (reader.Next(line)) {
    const std::vector<std::string>& words = line.words;
    // "name:number" prefixes every diagnostic of this line.
    const std::string where = name + ":" + std::to_string(line.number);
    try {
      CheckNoNulByte(line);
      // The device samples into the document it opened: another document ends it first.
      if (words[0] == "open" && !(words.size() > 1 && words[1] == "device")) sampling.Forget();
      // Every open, device documents included, starts the beat-usage notes afresh.
      if (words[0] == "open") notes.NewDocument();
      // A line the dialog helper takes is not offered to sampling or RunLine, and a line sampling
      // takes is not offered to RunLine.
      if (!dialog.TakeLine(session, line.text, line.number) && !sampling.TakeLine(session, words)) {
        RunLine(session, line, out);
      }
      // The number is recorded after the line ran, so an answer no box took can be reported by its
      // line.
      if (words[0] == "answer") answers.Queued(line.number);
      // Checked before the answers are updated.
      StopAtUnansweredQuestion();
      answers.Update();
      // Messages the module showed during the line go to standard error, marked with where they
      // came from.
      const std::vector<std::string> messages = session.TakeMessages();
      for (const std::string& message : messages) {
        PrintLine(err, where + ": the module said: " + message);
      }
      // The notes are told whether module messages were just printed.
      notes.Tell(session, where, !messages.empty(), err);
    } catch (const std::exception& e) {
      // The first error stops the script: later lines are not read and the end-of-script checks do
      // not run.
      PrintLine(err, "pendrel run: " + where + ": " + e.what());
      return 1;
    }
  }
  // At the end, any open dialog is finished, the device is stopped, and an answer left queued is
  // an error. Errors here are reported at the last line read.
  try {
    dialog.Finish();
    sampling.Forget();
    answers.Update();
    answers.CheckNoneLeft();
  } catch (const std::exception& e) {
    PrintLine(err, "pendrel run: " + name + ":" + std::to_string(reader.LastLineNumber()) + ": " +
                       e.what());
    return 1;
  }
  return 0;
}

int RunRunCommand(const std::vector<std::string>& given, std::FILE* out, std::FILE* err) {
  // "--" ends the options: a script's name may then begin with "--".
  const bool optionsEnded = !given.empty() && given[0] == "--";
  // A leading "--" is dropped. For example, {"--", "--x.run"} leaves {"--x.run"}, which is
  // accepted as the script's name.
  const std::vector<std::string> arguments(given.begin() + (optionsEnded ? 1 : 0), given.end());
  // Without "--", a sole argument starting with "--" is refused: {"--verbose"} gets status 2 and
  // "expected one script".
  if (arguments.size() != 1 || (!optionsEnded && arguments[0].rfind("--", 0) == 0)) {
    std::fprintf(err, "pendrel run: %s (pendrel run --help)\n",
                 arguments.empty() ? "a script is needed" : "expected one script");
    return 2;
  }
  std::ifstream script(arguments[0]);
  if (!script) {
    PrintLine(err, "pendrel run: cannot read " + arguments[0] + ": " + std::strerror(errno));
    return 1;
  }
  // The script's name is passed on only to prefix diagnostics.
  return RunScript(script, arguments[0], out, err);
}

}  // namespace PendrelHost
