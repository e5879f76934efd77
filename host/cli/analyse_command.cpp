#include "host/cli/analyse_command.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/browser/browser_settings.h"
#include "host/browser/prepared_pages.h"
#include "host/cli/analysis_session.h"
#include "host/cli/beat_usage.h"
#include "host/cli/measurement_printer.h"
#include "host/cli/message_line.h"
#include "host/cli/online_replay.h"
#include "host/cli/open_and_analyse.h"
#include "host/cli/output_clashes.h"
#include "host/cli/output_extensions.h"
#include "host/cli/output_files.h"
#include "host/cli/plot_output.h"
#include "host/cli/plot_view_page.h"
#include "host/cli/report_output.h"
#include "host/cli/sample_options.h"
#include "host/cli/settings_labels.h"
#include "host/cli/settings_options.h"
#include "host/cli/trace_output.h"

namespace PendrelHost {

const std::string kAnalyseCommandUsageText =
    "Usage: pendrel analyse [FILE] [OPTIONS]\n"
    "\n"
    "Analyses the heart rate variability of an ECG: finds the beats, builds the RR intervals\n"
    "and prints the 27 measurements as the host's measurement table shows them, with units; a\n"
    "measurement the analysis leaves undefined is a dash (an empty value in CSV). FILE is a\n"
    "recording (CSV, EDF, BDF, GDF or MIT/WFDB) or a document saved with --save; without it, the\n"
    "built-in sample (a synthetic ECG) is analysed. A saved document keeps its analysis and the\n"
    "beats added or removed by hand and is analysed again only with settings options. Those\n"
    "keep the beats edited by hand that still fit: an added beat where the recording has data\n"
    "(a beat now found within the QRS width of it stands for it), a removed one where a beat is\n"
    "still found within the QRS width. Settings that would discard any are refused, saying how\n"
    "many, unless --discard-edits is given. After the analysis of a document with such beats,\n"
    "a line on standard error says how many it keeps.\n"
    "\n"
    "Only the beats the classifier calls normal enter the analysis (with Exclude ectopics from\n"
    "analysis, the default). When its limits leave beats out, standard error says how many\n"
    "were found and entered, the limits, and how to keep them: wider limits with --set, or\n"
    "--all-normal. When no interval enters, that is said in one line, no measurement is\n"
    "printed and the status is 1; the files asked for are still written, as they are when no\n"
    "beat is found at all.\n"
    "\n"
    "Options:\n"
    "  --csv              print the measurements as CSV (measurement,value,unit)\n"
    "  --beats FILE       write the beats as CSV (record,tick,time_s,rr_s,class,ff,colour,\n"
    "                     tooltip,edit,state): each beat's mark colour (#rrggbb) and tooltip\n"
    "                     as the host draws them; edit is 'added' for a beat added by hand,\n"
    "                     and a row with only its place and 'removed' stands for each beat\n"
    "                     removed by hand; state is normal, ectopic RR, ectopic form factor,\n"
    "                     ectopic RR and form factor, unused (normal, but after an ectopic\n"
    "                     beat) or unclassified; an undefined value is an empty cell\n"
    "  --rr FILE          write the RR intervals as text, one in seconds a line\n"
    "  --save DOC         save the document with its analysis\n"
    "  --trace OUT.svg    draw the analysed channel with a mark per beat in its colour (when\n"
    "                     the marks are shown), its tooltip shown on hover: the first 10 s,\n"
    "                     or from --from to --to\n"
    "  --report OUT       open the report view on the analysis and write the page it shows\n"
    "                     (OUT.html, UTF-8) or print it (OUT.pdf); may be given more than once\n"
    "  --plots DIR        open the six plot views on the analysis and write each, once painted,\n"
    "                     as DIR/<plot id>.png and DIR/<plot id>.svg (DIR is made when missing);\n"
    "                     a view that fails is named and the others are still written\n"
    "  --plot-size WxH    the plot views' size in pixels for --plots (default 800x600, at\n"
    "                     least 240x180)\n"
    "  --all-normal       after the analysis, classify every beat as normal (the module's\n"
    "                     command, which widens the limits to the beats found); with --online\n"
    "                     once sampling stops, before the last measurements\n"
    "  --online           replay the recording into a growing document, as the host samples,\n"
    "                     with the analysis in online mode; print the measurements at every\n"
    "                     recorded minute and when sampling stops (with --csv, CSV rows\n"
    "                     time_s,measurement,value,unit)\n"
    "  --speed X          with --online, replay at X times real time (default: as fast as\n"
    "                     possible)\n"
    "  --module PATH      the analysis module to load (default: librhyth.so beside pendrel)\n"
    "Each file is checked before the analysis and written whole: a failed write keeps what was\n"
    "there and says why, the other files are still written, no output may replace the\n"
    "recording or document analysed, and no two outputs may name one file.\n"
    "\n"
    "Settings (answered to the analysis settings dialog before the analysis):\n"
    "  --from S, --to S   analyse only these seconds of the first record (selection only),\n"
    "                     in the time the host shows, from the recording's start\n"
    "  --channel N|NAME   the channel to analyse, by index (from 0) or title\n"
    "  --preset NAME      a species preset: Human, Large Dog, Small Dog, Guinea Pig, Mouse,\n"
    "                     Pig, Rabbit, Rat or Custom (case and blanks do not matter).\n"
    "                     Without it a recording is analysed with the Human preset (RR\n"
    "                     Interval 800-1200 ms), a saved document with the settings it keeps.\n"
    "  --set LABEL=VALUE  a field by its label, after the preset, entered as the dialog shows\n"
    "                     it: in the unit beside it, typed into it, and taken or refused as\n"
    "                     the dialog takes or refuses it (case and blanks of the label do not\n"
    "                     matter); e.g. --set 'RR Interval=600-1100', --set 'LF=0.04-0.15'.\n"
    "                     The detection values (Low pass filter to Minimum period) are typed\n"
    "                     into the advanced dialog of the Custom preset, which keeps them.\n"
    "                     The labels, with their units:\n" +
    SettingsLabelsHelp("                       ") +
    "  --discard-edits    with a saved document, apply settings even where they discard beats\n"
    "                     added or removed by hand\n"
    "A setting the dialog refuses stops the command with status 2 before anything is analysed,\n"
    "naming the field, its unit and its range.\n"
    "\n"
    "The built-in sample takes the options of `pendrel channel` (--sample-rate, --duration,\n"
    "--heart-rate, --heart-rate-sd, --qrs-duration, --noise, --baseline-wander, --mains,\n"
    "--mains-frequency, --rate-change, --pause, --premature, --beat-height, --seed).\n"
    "\n"
    "Example: pendrel analyse 100.hea --beats beats.csv --rr rr.txt --save 100.rhy\n";

const char* const kAnalyseCommandUsage = kAnalyseCommandUsageText.c_str();

namespace {

struct AnalyseOptions {
  std::optional<std::string> file;
  bool csv = false;
  std::optional<std::string> beats;
  std::optional<std::string> rr;
  std::optional<std::string> save;
  std::vector<std::string> reports;
  std::optional<std::string> trace;
  std::optional<std::string> plots;
  std::optional<ViewFrameSize> plotSize;
  SyntheticEcgSettings sample;
  bool sampleOptionGiven = false;
  OnlineOptions online;
  SettingsRequest settings;
};

bool TakesValue(const std::string& option) {
  static const char* const kOwn[] = {"--beats", "--rr", "--save", "--report", "--trace",
                                     "--plots", "--plot-size"};
  for (const char* own : kOwn) {
    if (option == own) return true;
  }
  if (IsSettingsOption(option)) return true;
  // The sample's own options all take a value; asked with a value that fits any of them.
  SyntheticEcgSettings probe;
  try {
    return ParseSampleOption(option, "1,1", probe) || ParseSampleOption(option, "1", probe);
  } catch (const std::invalid_argument&) {
    return true;
  }
}

// The files an output option writes, in the order given: the plots' folder among them (a file of
// its name could not be made once it is a folder), and each plot in it. Each output option but
// --report may be given once: a second --beats would leave the file of the first unwritten.
void AddNamedOutputs(const std::string& option, const std::string& value, std::vector<NamedOutput>& outputs,
                     const AnalyseOptions& options) {
  const std::pair<const char*, const std::optional<std::string>*> once[] = {
      {"--beats", &options.beats}, {"--rr", &options.rr},         {"--save", &options.save},
      {"--trace", &options.trace}, {"--plots", &options.plots}};
  bool writes = option == "--report";
  for (const auto& [name, given] : once) {
    if (option != name) continue;
    if (*given) throw std::invalid_argument(option + " may be given once, not for " + **given + " and " + value);
    writes = true;
  }
  if (!writes) return;
  outputs.push_back({option + " " + value, value});
  if (option != "--plots") return;
  for (const std::filesystem::path& plot : PlotFiles(value)) {
    outputs.push_back({option + " " + value + " (" + plot.string() + ")", plot});
  }
}

AnalyseOptions ParseAnalyseOptions(const std::vector<std::string>& arguments) {
  AnalyseOptions options;
  std::vector<NamedOutput> outputs;
  bool optionsEnded = false;  // by "--": a file's name may then begin with "--"
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || argument.size() < 2 || argument.rfind("--", 0) != 0) {
      if (options.file) throw std::invalid_argument("too many arguments: '" + argument + "'");
      options.file = argument;
      continue;
    }
    if (ParseOnlineOption(arguments, i, options.online)) continue;
    if (argument == "--csv") {
      options.csv = true;
      continue;
    }
    if (argument == "--discard-edits") {
      options.settings.discardEdits = true;
      continue;
    }
    if (argument == "--all-normal") {
      options.settings.allNormal = true;
      continue;
    }
    if (!TakesValue(argument)) throw std::invalid_argument("unknown option " + argument);
    if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
    const std::string& value = arguments[++i];
    AddNamedOutputs(argument, value, outputs, options);
    if (argument == "--beats") {
      options.beats = value;
    } else if (argument == "--rr") {
      options.rr = value;
    } else if (argument == "--save") {
      options.save = value;
    } else if (argument == "--trace") {
      options.trace = value;
    } else if (argument == "--plots") {
      options.plots = value;
    } else if (argument == "--plot-size") {
      options.plotSize = ParsePlotSize(value);
    } else if (argument == "--report") {
      if (!IsReportFileName(value)) {
        throw std::invalid_argument("--report writes .html or .pdf files, not " + value);
      }
      options.reports.push_back(value);
    } else if (IsSettingsOption(argument)) {
      ParseSettingsOption(argument, value, options.settings);
    } else if (ParseSampleOption(argument, value, options.sample)) {
      options.sampleOptionGiven = true;
    } else {
      throw std::invalid_argument("unknown option " + argument);
    }
  }
  if (options.file && options.sampleOptionGiven) {
    throw std::invalid_argument("the built-in sample's options do not apply to a file");
  }
  if (options.plotSize && !options.plots) throw std::invalid_argument("--plot-size applies to --plots");
  if (options.settings.discardEdits && options.settings.IsEmpty()) {
    throw std::invalid_argument("--discard-edits applies to settings options");
  }
  CheckOnlineOptions(options.online);
  CheckOutputsApart(outputs);
  return options;
}

// Writes each file asked for; one that cannot be written is named with why in a line of its
// own, and the others are still written. 1 when any failed.
int WriteOutputs(AnalysisSession& session, const AnalyseOptions& options, std::FILE* err) {
  int failed = 0;
  const auto attempt = [&](const auto& write) {
    try {
      write();
    } catch (const SessionError& e) {
      session.Progress("");
      PrintLine(err, "pendrel analyse: " + std::string(e.what()));
      ++failed;
    }
  };
  if (options.beats) attempt([&] { session.WriteBeats(*options.beats); });
  if (options.rr) attempt([&] { session.WriteRRIntervals(*options.rr); });
  if (options.save) attempt([&] { session.Save(*options.save); });
  for (const std::string& report : options.reports) attempt([&] { WriteReport(session, report); });
  if (options.trace) {
    attempt([&] {
      WriteTrace(session, *options.trace, options.settings.from, options.settings.to);
    });
  }
  if (options.plots) {
    failed += WritePlots(session, *options.plots, options.plotSize.value_or(ViewFrameSize{}), err);
  }
  // What was drawn from a recording that could not be read to the end is not what it holds.
  session.CheckRecordingReads();
  return failed > 0 ? 1 : 0;
}

// A file or folder that cannot be written, or whose writing would replace what is analysed,
// stops the command before anything is analysed.
void CheckOutputs(const AnalyseOptions& options) {
  std::vector<std::pair<std::string, std::optional<WrittenKind>>> files;  // and what each holds
  if (options.beats) files.emplace_back(*options.beats, WrittenKind::kCsv);
  if (options.rr) files.emplace_back(*options.rr, WrittenKind::kText);
  if (options.trace) files.emplace_back(*options.trace, WrittenKind::kSvg);
  if (options.save) files.emplace_back(*options.save, WrittenKind::kDocument);
  // A report's name was checked with its option.
  for (const std::string& report : options.reports) files.emplace_back(report, std::nullopt);
  // A file may go into the plot folder that --plots makes: it is checked once the folder is
  // there, and the folder is made only when every other file can be written.
  namespace fs = std::filesystem;
  const auto intoPlotFolder = [&](const fs::path& file) {
    std::error_code error;
    return options.plots && fs::weakly_canonical(fs::absolute(file).parent_path(), error) ==
                                fs::weakly_canonical(fs::absolute(*options.plots), error);
  };
  const auto check = [](const std::string& file, std::optional<WrittenKind> kind) {
    if (kind == WrittenKind::kDocument) {
      CheckDocumentOutput(file);
    } else {
      CheckOutputFile(file);
    }
    if (kind) CheckOutputExtension(file, *kind);
  };
  for (const auto& [file, kind] : files) {
    if (options.file) CheckNotOverSource(file, *options.file, kind == WrittenKind::kDocument);
    if (!intoPlotFolder(file)) check(file, kind);
  }
  if (options.plots) PreparePlotFolder(*options.plots);
  for (const auto& [file, kind] : files) {
    if (intoPlotFolder(file)) check(file, kind);
  }
}

// The renderer group of each page the outputs show, in the order they are shown: one for each
// report, then one for each plot view in the order they open (PlotViewOpenOrder). A page waiting
// in a call to the host (its image being drawn) holds up every other page of its renderer, and
// for a long recording the views that draw a mark for every beat wait by far the longest: each
// of them has a renderer of its own (in turn among kLargePageRenderers), so that it holds up
// neither the other nor any small page. All other pages share the browser's own group, where
// they load, paint and hand their images over while the large ones still draw.
constexpr int kLargePageRenderers = 2;

std::vector<int> PageRenderers(const AnalyseOptions& options) {
  std::vector<int> renderers(options.reports.size(), 0);
  if (options.plots) {
    int next = 0;
    for (const PlotViewKind& kind : PlotViewOpenOrder()) {
      renderers.push_back(
          kind.marksEveryBeat ? 1 + std::exchange(next, (next + 1) % kLargePageRenderers) : 0);
    }
  }
  return renderers;
}

// The recording replayed into a growing document with the analysis in online mode, its
// measurements printed as it grows; the last results, judged and written as offline.
AnalysisResults AnalyseWhileSampling(AnalysisSession& session, const AnalyseOptions& options,
                                     std::FILE* out, std::FILE* err) {
  // The recording grows while it is sampled: there is no span of it to select yet.
  if (options.settings.from || options.settings.to) {
    throw SettingsRefused("--from and --to do not apply with --online");
  }
  const auto applySettings = [&] {
    if (!options.settings.IsEmpty()) ApplySettings(session, options.settings);
  };
  // Every beat is classified as normal once all are found, as after an analysis offline:
  // the last measurements then hold the beats the offline analysis holds. The recording is
  // analysed whole first, so that the limits are widened to the beats it holds, as offline
  // (the online analysis's ranges start from the classifier's default limits).
  const auto classifyAll = [&] {
    if (!options.settings.allNormal) return;
    session.Analyse();
    ClassifyAllAsNormal(session, err);
  };
  return AnalyseOnline(session, options.file, options.sample, options.online, options.csv,
                       applySettings, classifyAll, out, err);
}

int Analyse(const AnalyseOptions& options, std::FILE* out, std::FILE* err) {
  CheckOutputs(options);
  // The browser starts and makes the pages side by side while the recording is analysed, in
  // few renderer processes, each page in the one chosen for it (PageRenderers): a renderer takes
  // more processor time to start than a small page's own work. A limit of one renderer for each
  // group keeps each group's pages together. The report's page waits for
  // no other, and the plots are written with scripts that do not wait (host/cli/plot_output.h).
  std::optional<PendrelBrowser::PreparedPages> pages;
  if (const std::vector<int> renderers = PageRenderers(options); !renderers.empty()) {
    PendrelBrowser::SetRendererProcessLimit(1);
    pages.emplace(renderers);
  }
  AnalysisSession session(isatty(fileno(err)) ? err : nullptr);
  const AnalysisResults results = options.online.enabled
                                      ? AnalyseWhileSampling(session, options, out, err)
                                      : OpenAndAnalyse(session, options.file, options.sample,
                                                       options.settings, err);
  // Without an interval the files are written all the same: they show what was found, and
  // why none of it entered.
  if (results.beats.empty()) {
    const std::string where = options.file ? *options.file : "the built-in sample";
    PrintLine(err, "pendrel: " + NoBeatsLine(session.Data(), results.setup, where));
    WriteOutputs(session, options, err);
    return 1;
  }
  const BeatUsage usage = CountBeatUsage(results.beats);
  if (usage.entered == 0) {
    std::fprintf(err, "pendrel: %s\n", results.usageTexts.noInterval.c_str());
    WriteOutputs(session, options, err);
    return 1;
  }
  for (const std::string& caution : results.cautions) {
    std::fprintf(err, "pendrel: %s\n", caution.c_str());
  }
  // Online, the measurements were printed as the recording grew.
  if (!options.online.enabled) {
    if (options.csv) {
      PrintMeasurementCsv(results.measurements, out);
    } else {
      PrintMeasurementTable(results.measurements, out);
    }
  }
  return WriteOutputs(session, options, err);
}

}  // namespace

int RunAnalyseCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  AnalyseOptions options;
  try {
    options = ParseAnalyseOptions(arguments);
  } catch (const std::invalid_argument& e) {
    PrintLine(err, "pendrel analyse: " + std::string(e.what()) + " (pendrel analyse --help)");
    return 2;
  }
  try {
    return Analyse(options, out, err);
  } catch (const SettingsRefused& e) {
    PrintLine(err, "pendrel analyse: " + std::string(e.what()));
    return 2;
  } catch (const std::exception& e) {
    PrintLine(err, "pendrel analyse: " + std::string(e.what()));
    return 1;
  }
}

}  // namespace PendrelHost
