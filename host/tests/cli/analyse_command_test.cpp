// `pendrel analyse`, `menu` and `run` as a user runs them: the built process, with the module
// loaded from beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <regex>
#include <sstream>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class CliFiles : public InTempFolder {};

TEST(AnalyseCommand, TheBuiltInSampleGivesTheTableOfMeasurements) {
  const ProcessResult result = RunPendrel({"analyse", "--duration", "60"});
  ASSERT_EQ(result.status, 0) << result.err;
  // No progress when standard error is no terminal: only the cautions that a minute is too
  // short for the bands.
  std::istringstream told(result.err);
  for (std::string line; std::getline(told, line);) {
    EXPECT_EQ(line.rfind("pendrel: caution: ", 0), 0u) << line;
  }
  EXPECT_EQ(LineCount(result.out), 28);  // the header and the 27 measurements
  EXPECT_NE(result.out.find("Average RR"), std::string::npos);
  EXPECT_NE(result.out.find("HF Power"), std::string::npos);
  EXPECT_NE(result.out.find("ms\u00B2"), std::string::npos);
  const auto csv = ParseMeasurementCsv(RunPendrel({"analyse", "--duration", "60", "--csv"}).out);
  ASSERT_EQ(csv.size(), 27u);
  // 60 beats a minute for a minute.
  EXPECT_NEAR(Value(csv, "Total Beats"), 59, 1);
  EXPECT_NEAR(Value(csv, "Average Rate"), 60, 1);
}

TEST(AnalyseCommand, BadInputGivesOneLineAndAFailingStatus) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"analyse", "/no/such/recording.edf"}, 1,
       "cannot open /no/such/recording.edf: No such file or directory"},
      {{"analyse", "/"}, 1, "cannot open /: it is a folder, not a file"},
      {{"analyse", "--duration", "20", "--from", "10", "--to", "30"}, 1,
       "the selection lies outside the recording, whose first record is 20 s long"},
      {{"analyse", "--bogus"}, 2, "unknown option --bogus"},
      {{"analyse", "--duration", "soon"}, 2, "--duration"},
      {{"analyse", "--rr"}, 2, "--rr needs a value"},
      {{"analyse", "a.csv", "b.csv"}, 2, "too many arguments"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"run"}, 2, "a script is needed"},
      {{"menu", "--bogus"}, 2, "unknown option"},
      {{"--module", "/no/such/librhyth.so", "analyse"}, 1, "no such file"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = RunPendrel(c.arguments);
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CliFiles, AnUnreadableRecordingIsNamedAndNoBeatsIsAnError) {
  WriteText(File("junk.edf"), "this is no recording");
  ProcessResult result = RunPendrel({"analyse", File("junk.edf")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("junk.edf"), std::string::npos);

  // A flat line has no beats.
  std::string flat = "time_s,ECG_mV\n";
  for (int i = 0; i < 2500; ++i) flat += std::to_string(i / 250.0) + ",0\n";
  WriteText(File("flat.csv"), flat);
  result = RunPendrel({"analyse", File("flat.csv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no beats found"), std::string::npos) << result.err;

  // A pipe is no recording, whatever its name.
  ASSERT_EQ(::mkfifo(File("fifo.csv").c_str(), 0600), 0);
  result = RunPendrel({"analyse", File("fifo.csv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot open " + File("fifo.csv") + ": it is not a regular file"),
            std::string::npos)
      << result.err;
}

// A recording whose first channel is flat and whose second is an ECG: no beats in the first,
// and the line names the recording's channels and the option that picks another.
TEST_F(CliFiles, NoBeatsInOneOfSeveralChannelsNamesThemAndTheOption) {
  const ProcessResult ecg = RunPendrel({"channel", "--duration", "20", "Ch1"});
  ASSERT_EQ(ecg.status, 0) << ecg.err;
  std::istringstream in(ecg.out);
  std::string line, csv = "time_s,Flat_mV,ECG_mV\n";
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const std::size_t comma = line.find(',');
    csv += line.substr(0, comma) + ",0" + line.substr(comma) + "\n";
  }
  WriteText(File("two.csv"), csv);
  const ProcessResult flat = RunPendrel({"analyse", File("two.csv")});
  EXPECT_EQ(flat.status, 1);
  EXPECT_EQ(LineCount(flat.err), 1) << flat.err;
  EXPECT_NE(flat.err.find("no beats found in " + File("two.csv") +
                          "'s channel 0 Flat; --channel N|NAME analyses another of its "
                          "channels: 0 Flat, 1 ECG"),
            std::string::npos)
      << flat.err;
  EXPECT_EQ(RunPendrel({"analyse", File("two.csv"), "--channel", "ECG"}).status, 0);
}

// A span analysed shorter than the longest interval the limits take, where no beat is found,
// is named with its length as shorter than one interval: the line offers no other channel,
// which would find no more. A selection at the start and further in, of a recording of two
// channels and of the built-in sample, and a whole recording that short.
TEST_F(CliFiles, NoBeatsInASpanShorterThanAnIntervalNamesTheSpan) {
  const std::string excerpt = MitdbExcerpt().string();
  const std::string shorter = " is shorter than one RR interval (the limits take intervals up to ";
  const struct {
    std::vector<std::string> arguments;  // after "analyse"
    std::string says;
  } cases[] = {
      {{excerpt, "--to", "0.1"},
       "no beats found in " + excerpt + " from 0 s to 0.1 s: the 0.1 s selected" + shorter +
           "1200 ms); a longer selection may hold beats"},
      {{excerpt, "--from", "30.05", "--to", "30.2", "--set", "RR Interval=300-500"},
       "no beats found in " + excerpt + " from 30.05 s to 30.2 s: the 0.15 s selected" + shorter +
           "500 ms); a longer selection may hold beats"},
      {{"--duration", "30", "--from", "20.4", "--to", "21"},
       "no beats found in the built-in sample from 20.4 s to 21 s: the 0.6 s selected" + shorter +
           "1200 ms); a longer selection may hold beats"},
      {{"--duration", "0.15"},
       "no beats found in the built-in sample: its 0.15 s" + shorter +
           "1200 ms); a longer recording may hold beats"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    if (c.arguments.front() == excerpt && !fs::exists(MitdbExcerpt())) continue;
    std::vector<std::string> arguments = {"analyse"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunPendrel(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "pendrel: " + c.says + "\n");
  }
}

// Nothing is printed or written without an analysis; a file that stood there stays as it was.
TEST_F(CliFiles, AScriptPrintsAndExportsOnlyAnAnalysis) {
  const struct {
    std::string line, says;
  } cases[] = {
      {"print", "there is no analysis to print (menu Rhyth|Analyse makes one)"},
      {"print csv", "there is no analysis to print"},
      {"export rr " + File("taken"),
       "cannot write " + File("taken") + ": the document holds no analysis"},
      {"export beats " + File("taken"),
       "cannot write " + File("taken") + ": the document holds no analysis"},
  };
  for (const auto& c : cases) {
    WriteText(File("taken"), "earlier");
    WriteText(File("session.txt"), "open sample --duration 20\n" + c.line + "\n");
    const ProcessResult result = RunPendrel({"run", File("session.txt")});
    SCOPED_TRACE(c.line);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("session.txt:2: " + c.says), std::string::npos) << result.err;
    EXPECT_EQ(ReadText(File("taken")), "earlier");
  }
}

TEST(CommandHelp, EveryCommandHasHelp) {
  for (const char* command : {"analyse", "menu", "run", "channel"}) {
    const ProcessResult result = RunPendrel({command, "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_EQ(result.out.rfind("Usage: pendrel ", 0), 0u) << command;
  }
  EXPECT_NE(RunPendrel({"--help"}).out.find("analyse"), std::string::npos);
  // --set's labels, each with the unit the dialog shows.
  const std::string analyse = RunPendrel({"analyse", "--help"}).out;
  for (const char* label : {"RR Interval (ms): LOW-HIGH", "Histogram bin width (ms)",
                            "Typical QRS width (ms)", "LF (Hz): LOW-HIGH", "Complexity: LOW-HIGH"}) {
    EXPECT_NE(analyse.find(label), std::string::npos) << label;
  }
  // The units of the channel calculation's measures.
  EXPECT_NE(RunPendrel({"channel", "--help"}).out.find("Beat Rate (2)              BPM"),
            std::string::npos);
}

// The help names the preset a recording is analysed with when none is given, and it is that
// one: on a rhythm of 140 beats a minute, which its limits leave out, it finds the beats and
// tells the limits as that preset does, and not as another whose limits would differ.
TEST(CommandHelp, NamesThePresetUsedWithoutOne) {
  EXPECT_NE(RunPendrel({"analyse", "--help"}).out.find("Without it a recording is analysed with the Human preset"),
            std::string::npos);
  const fs::path folder = MakeTempFolder();
  const auto analyse = [&](const std::vector<std::string>& preset, const std::string& beats) {
    std::vector<std::string> arguments = {"analyse", "--duration", "20", "--heart-rate", "140",
                                          "--beats", (folder / beats).string()};
    arguments.insert(arguments.end(), preset.begin(), preset.end());
    return RunPendrel(arguments);
  };
  const ProcessResult unnamed = analyse({}, "unnamed.csv");
  const ProcessResult human = analyse({"--preset", "human"}, "human.csv");
  const ProcessResult dog = analyse({"--preset", "large dog"}, "dog.csv");
  EXPECT_NE(unnamed.err.find("RR Interval 800-1200 ms"), std::string::npos) << unnamed.err;
  EXPECT_EQ(unnamed.err, human.err);
  EXPECT_NE(unnamed.err, dog.err);
  EXPECT_EQ(ReadText(folder / "unnamed.csv"), ReadText(folder / "human.csv"));
  EXPECT_GT(LineCount(ReadText(folder / "unnamed.csv")), 40);
  fs::remove_all(folder);
}

// Asked for anywhere before "--", the help wins over whatever else the command was given, a
// file, options, even options it does not know: it is printed, nothing else is done, status 0.
TEST(CommandHelp, TheHelpWinsOverOtherArguments) {
  const fs::path folder = MakeTempFolder();
  const std::string beats = (folder / "beats.csv").string();
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> helpOf;
  } cases[] = {
      {{"analyse", MitdbExcerpt().string(), "--help"}, {"analyse", "--help"}},
      {{"analyse", "--beats", beats, "-h", "--csv"}, {"analyse", "--help"}},
      {{"analyse", "--no-such-option", "--help"}, {"analyse", "--help"}},
      {{"channel", "--duration", "5", "Ch1", "--help"}, {"channel", "--help"}},
      {{"run", (folder / "no-script.txt").string(), "-h"}, {"run", "--help"}},
      {{"menu", "--help", "x"}, {"menu", "--help"}},
      {{"--help", "analyse", "--csv"}, {"--help"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ProcessResult result = RunPendrel(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, RunPendrel(c.helpOf).out);
    EXPECT_NE(result.out.find("Usage: pendrel "), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(beats));
  fs::remove_all(folder);
}

TEST(CommandHelp, TheVersionAndNoCommand) {
  const ProcessResult version = RunPendrel({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("pendrel [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  // Nothing to do: the help, where errors go.
  const ProcessResult none = RunPendrel({});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err.rfind("pendrel: ", 0), 0u);
  EXPECT_NE(none.err.find("Usage: pendrel"), std::string::npos);
}

TEST(MenuCommand, ListsTheAnalysisMenuWithItsStates) {
  const ProcessResult result = RunPendrel({"menu"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The module's top menu first, under its text, as the items stand under it.
  EXPECT_EQ(result.out.rfind("Rhyth| \"Rhyth\" popup\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("Rhyth|Analyse \"Analyze Channel\" enabled"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Rhyth|Settings"), std::string::npos);
}

// A target that cannot be written stops the command before the analysis, saying why; whatever
// stood there is left as it was.
TEST_F(CliFiles, AnOutputThatCannotBeWrittenIsRefusedBeforeAnalysing) {
  fs::create_directory(File("folder.html"));
  const std::string missing = File("missing");
  for (const char* option : {"--beats", "--rr", "--save", "--trace", "--report"}) {
    const std::string name = std::string(option) == "--report" ? "out.html" : "out";
    const struct {
      std::string target, says;
    } cases[] = {
        {File("folder.html"), "cannot write " + File("folder.html") + ": it is a folder"},
        {missing + "/" + name, "the folder " + missing + " does not exist"},
        {"/proc/" + name, "cannot write /proc/" + name + ": "},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(option) + " " + c.target);
      const ProcessResult result = RunPendrel({"analyse", "--duration", "20", option, c.target});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(LineCount(result.err), 1) << result.err;
      EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
      EXPECT_EQ(result.out, "") << "nothing is analysed";
    }
  }
  EXPECT_TRUE(fs::is_directory(File("folder.html")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no partial file is left";
}

// An output named as the recording being analysed, one of its files, or the document it was
// saved in would replace it: refused, and the file keeps its bytes. A document may be saved over
// itself.
TEST_F(CliFiles, NoOutputReplacesWhatIsAnalysed) {
  const ProcessResult sample = RunPendrel({"channel", "--duration", "20", "Ch1"});
  ASSERT_EQ(sample.status, 0) << sample.err;
  WriteText(File("rec.csv"), sample.out);
  ASSERT_EQ(RunPendrel({"analyse", File("rec.csv"), "--save", File("doc.rhy")}).status, 0);
  const std::string document = ReadText(File("doc.rhy"));
  const std::string recordingFile = "a file of the recording being analysed";
  const struct {
    std::vector<std::string> arguments;
    std::string target, says;
  } cases[] = {
      {{"analyse", File("rec.csv"), "--save"}, "rec.csv", recordingFile},
      {{"analyse", File("rec.csv"), "--rr"}, "rec.csv", recordingFile},
      {{"analyse", File("rec.csv"), "--beats"}, "rec.csv", recordingFile},
      {{"analyse", File("doc.rhy"), "--beats"}, "doc.rhy", "the document being analysed"},
      // The document reads its recording from the file it was made from (a CSV, which only an
      // output of CSV may be named as).
      {{"analyse", File("doc.rhy"), "--beats"}, "rec.csv", recordingFile},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(File(c.target));
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProcessResult result = RunPendrel(arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(ReadText(File("rec.csv")), sample.out);
    EXPECT_EQ(ReadText(File("doc.rhy")), document);
  }
  WriteText(File("script.txt"), "open " + File("rec.csv") + "\nmenu Rhyth|Analyse\nexport rr " +
                                    File("rec.csv") + "\n");
  const ProcessResult script = RunPendrel({"run", File("script.txt")});
  EXPECT_NE(script.err.find("script.txt:3: cannot write " + File("rec.csv")), std::string::npos)
      << script.err;
  EXPECT_EQ(ReadText(File("rec.csv")), sample.out);
  const ProcessResult resaved = RunPendrel({"analyse", File("doc.rhy"), "--save", File("doc.rhy")});
  EXPECT_EQ(resaved.status, 0) << resaved.err;

  // A WFDB record's signal file, named by its header.
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  for (const char* name : {"100s.hea", "100s.dat"}) {
    fs::copy_file(MitdbExcerpt().parent_path() / name, folder / name);
  }
  const std::string signals = ReadText(File("100s.dat"));
  const ProcessResult wfdb = RunPendrel({"analyse", File("100s.hea"), "--rr", File("100s.dat")});
  EXPECT_NE(wfdb.err.find("a file of the recording being analysed"), std::string::npos) << wfdb.err;
  EXPECT_EQ(ReadText(File("100s.dat")), signals);
}

TEST_F(CliFiles, ASavedDocumentGivesTheSameMeasurementsWhenOpened) {
  const ProcessResult saved =
      RunPendrel({"analyse", "--duration", "60", "--csv", "--save", File("doc.rhy")});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const ProcessResult reopened = RunPendrel({"analyse", File("doc.rhy"), "--csv"});
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(reopened.out, saved.out);
}

TEST_F(CliFiles, AScriptNamesItsFailingLineAndStops) {
  WriteText(File("bad.txt"),
            "# a comment\n"
            "open sample --duration 20\n"
            "\n"
            "menu Rhyth|Nothing Such\n"
            "print\n");
  const ProcessResult result = RunPendrel({"run", File("bad.txt")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("bad.txt:4: no menu item is named 'Rhyth|Nothing Such' "
                            "(pendrel menu lists them)"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
}

// As editors on other systems save it: a byte order mark first, CR LF line ends.
TEST_F(CliFiles, AScriptSavedWithAByteOrderMarkAndCrLfRuns) {
  WriteText(File("saved.txt"), "\xEF\xBB\xBFopen sample --duration 20\r\n"
                               "menu Rhyth|Analyse\r\n"
                               "print csv\r\n");
  const ProcessResult result = RunPendrel({"run", File("saved.txt")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NEAR(Value(ParseMeasurementCsv(result.out), "Analysis End"), 20.0, 1e-9);
  const ProcessResult missing = RunPendrel({"run", File("missing.txt")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read " + File("missing.txt") + ": No such file"),
            std::string::npos)
      << missing.err;
}

TEST_F(CliFiles, AMenuItemIsNamedAsAPersonTypesIt) {
  WriteText(File("typed.txt"),
            "open sample --duration 20\n"
            "menu analyze channel\n"
            "menu CLASSIFY ALL BEATS AS NORMAL\n"
            "menu rhyth|clearanalysis\n");
  const ProcessResult result = RunPendrel({"run", File("typed.txt")});
  EXPECT_EQ(result.status, 0) << result.err;
}

TEST_F(CliFiles, AScriptAnalysesSavesAndExports) {
  WriteText(File("session.txt"),
            "open sample --duration 30\n"
            "menu Rhyth|Analyse\n"
            "print csv\n"
            "export rr " + File("rr.txt") + "\n"
            "export beats " + File("beats.csv") + "\n"
            "save " + File("doc.rhy") + "\n");
  const ProcessResult result = RunPendrel({"run", File("session.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto csv = ParseMeasurementCsv(result.out);
  EXPECT_NEAR(Value(csv, "Analysis End"), 30.0, 1e-9);
  EXPECT_EQ(LineCount(ReadText(File("rr.txt"))), int(Value(csv, "Total Beats")));
  EXPECT_GT(LineCount(ReadText(File("beats.csv"))), 1);
  EXPECT_TRUE(fs::exists(File("doc.rhy")));
}

// A script's file names are the rest of their lines, blanks and all, for every line that writes a
// file, as for open and save.
TEST_F(CliFiles, AScriptsFileNamesMayHoldBlanks) {
  WriteText(File("a  recording.csv"), "time_s,ECG_mV\n" + RunPendrel({"channel", "--duration", "30", "Ch1"}).out.substr(13));
  WriteText(File("blanks.txt"),
            "open " + File("a  recording.csv") + "\n"
            "menu Rhyth|Analyse\n"
            "export rr " + File("r r.txt") + "\n"
            "export beats \t" + File(" beats  of it.csv") + " \n"
            "save " + File("a doc.rhy") + "\n");
  const ProcessResult result = RunPendrel({"run", File("blanks.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_GT(LineCount(ReadText(File("r r.txt"))), 20);
  EXPECT_EQ(ReadText(File(" beats  of it.csv")).rfind("record,tick,time_s,", 0), 0u);
  EXPECT_TRUE(fs::exists(File("a doc.rhy")));
}

// "--" ends the options: a file after it may be named as an option is.
TEST_F(CliFiles, ADoubleDashEndsTheOptions) {
  WriteText(File("--beats.csv"), "time_s,ECG_mV\n" + RunPendrel({"channel", "--duration", "30", "Ch1"}).out.substr(13));
  WriteText(File("--help"), "open " + File("--beats.csv") + "\nmenu Rhyth|Analyse\nprint csv\n");
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  const std::vector<std::vector<std::string>> commands = {
      {"analyse", "--csv", "--", "--beats.csv"},
      {"analyse", "--", "--beats.csv", "--csv"},
      {"channel", "--to", "1", "--", "--beats.csv", "Ch1"},
      {"channel", "--calc", "Beat Rate", "--", "--beats.csv"},
      {"menu", "--", "--beats.csv"},
      {"run", "--", "--help"},
  };
  std::vector<ProcessResult> results;
  for (const std::vector<std::string>& command : commands) results.push_back(RunPendrel(command));
  fs::current_path(before);
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(commands[i].front() + " " + commands[i][1]);
    EXPECT_EQ(results[i].status, i == 1 ? 2 : 0) << results[i].err;
    if (i == 1) {
      EXPECT_EQ(results[i].err, "pendrel analyse: too many arguments: '--csv' (pendrel analyse --help)\n");
    } else {
      EXPECT_GT(LineCount(results[i].out), 2);
    }
  }
  EXPECT_EQ(results[0].out.rfind("measurement,value,unit\n", 0), 0u);
  EXPECT_EQ(results[5].out.rfind("measurement,value,unit\n", 0), 0u);
}

// An output whose name says it holds another kind of file than it would is refused before
// anything is analysed, and its file is left as it was; a name that says nothing of its kind is
// taken, but a picture's name says it is one. The options and the script's lines are cases of
// their own, each of many processes.
class OutputNames : public CliFiles, public ::testing::WithParamInterface<bool> {};

TEST_P(OutputNames, SayWhatTheOutputHolds) {
  const bool scripted = GetParam();
  const struct {
    std::string option, scriptLine, name, says;
  } refused[] = {
      {"--trace", "", "t.png", "it would hold an SVG picture (.svg), but .png names a PNG picture"},
      {"--trace", "", "t", "it would hold an SVG picture (.svg), so its name ends in .svg"},
      {"--trace", "", "t.csv", "it would hold an SVG picture (.svg), but .csv names a CSV file"},
      {"--beats", "export beats", "b.png", "it would hold CSV (.csv or .txt), but .png names a PNG picture"},
      {"--beats", "export beats", "b.html", "it would hold CSV (.csv or .txt), but .html names an HTML page"},
      {"--rr", "export rr", "r.pdf", "it would hold text (.txt or .csv), but .pdf names a PDF file"},
      {"--save", "save", "d.csv", "it would hold a document, but .csv names a CSV file"},
      {"--save", "save", "d.EDF", "it would hold a document, but .edf names a recording"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.option + " " + r.name);
    WriteText(File(r.name), "earlier");
    if (!scripted) {
      const ProcessResult result = RunPendrel({"analyse", "--duration", "20", r.option, File(r.name)});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "pendrel analyse: cannot write " + File(r.name) + ": " + r.says + "\n");
      EXPECT_EQ(result.out, "") << "nothing is analysed";
    } else if (!r.scriptLine.empty()) {
      WriteText(File("script.txt"), "open sample --duration 30\nmenu Rhyth|Analyse\n" + r.scriptLine + " " + File(r.name) + "\n");
      const ProcessResult script = RunPendrel({"run", File("script.txt")});
      EXPECT_EQ(script.status, 1);
      EXPECT_EQ(WithoutCautions(script.err), "pendrel run: " + File("script.txt") + ":3: cannot write " + File(r.name) + ": " + r.says + "\n");
    }
    EXPECT_EQ(ReadText(File(r.name)), "earlier");
  }
  if (scripted) return;
  const ProcessResult taken = RunPendrel({"analyse", "--duration", "20", "--trace", File("t.SVG"), "--beats",
                                          File("b.txt"), "--rr", File("r.csv"), "--save", File("d")});
  EXPECT_EQ(taken.status, 0) << taken.err;
  for (const char* name : {"t.SVG", "b.txt", "r.csv", "d"}) EXPECT_TRUE(fs::exists(File(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(Apart, OutputNames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ScriptLines" : "Options"; });

// The time of the tenth beat the analysis of the sample finds.
double TenthBeatTime(const std::string& beatsCsv) {
  std::istringstream in(beatsCsv);
  std::string line;
  for (int i = 0; i <= 10 && std::getline(in, line); ++i) {
  }
  const auto first = line.find(','), second = line.find(',', first + 1);
  return std::stod(line.substr(second + 1));
}

// Removing a beat by hand and adding it back at its place gives the measurements of the first
// analysis.
TEST_F(CliFiles, RemovingABeatAndAddingItBackRestoresTheMeasurements) {
  const std::string open = "open sample --duration 30\n", analyse = "menu Rhyth|Analyse\n";
  WriteText(File("beats.txt"), open + analyse + "export beats " + File("beats.csv") + "\n");
  ASSERT_EQ(RunPendrel({"run", File("beats.txt")}).status, 0);
  const double beat = TenthBeatTime(ReadText(File("beats.csv")));
  char edits[200];
  std::snprintf(edits, sizeof edits,
                "select %.6f %.6f\nmenu Rhyth|RemoveMarker\n%sprint csv\n"
                "point %.6f\nmenu Rhyth|AddMarker\n%sprint csv\n",
                beat - 0.05, beat + 0.05, analyse.c_str(), beat, analyse.c_str());
  WriteText(File("edit.txt"), open + analyse + "print csv\n" + edits);
  const ProcessResult result = RunPendrel({"run", File("edit.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<std::string> tables;
  std::istringstream in(result.out);
  std::string table, line;
  while (std::getline(in, line)) {
    if (line.rfind("measurement,", 0) == 0 && !table.empty()) tables.push_back(table), table.clear();
    table += line + "\n";
  }
  tables.push_back(table);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_NE(tables[1], tables[0]);
  EXPECT_EQ(tables[2], tables[0]);
}

class MitdbRecording : public CliFiles {
 protected:
  void SetUp() override {
    if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
    CliFiles::SetUp();
  }
};

// The beats and RR intervals written are those the measurements were made from.
TEST_F(MitdbRecording, GivesItsBeatsAndTheirMeasurements) {
  const ProcessResult result = RunPendrel({"analyse", MitdbExcerpt().string(), "--csv", "--beats",
                                           File("beats.csv"), "--rr", File("rr.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(LineCount(ReadText(File("beats.csv"))), 1 + 74);

  std::vector<double> rr;
  std::istringstream in(ReadText(File("rr.txt")));
  for (double value; in >> value;) rr.push_back(value * 1000.0);
  const auto csv = ParseMeasurementCsv(result.out);
  ASSERT_EQ(double(rr.size()), Value(csv, "Total Beats"));
  ASSERT_GT(rr.size(), 2u);
  const double mean = std::accumulate(rr.begin(), rr.end(), 0.0) / double(rr.size());
  double squares = 0;
  for (double value : rr) squares += (value - mean) * (value - mean);
  // The RR file holds six significant digits.
  EXPECT_NEAR(Value(csv, "Average RR"), mean, 1e-3);
  EXPECT_NEAR(Value(csv, "SDRR"), std::sqrt(squares / double(rr.size() - 1)), 1e-3);
}

}  // namespace
}  // namespace CliTest
