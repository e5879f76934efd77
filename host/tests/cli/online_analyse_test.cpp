// `pendrel analyse --online` as a user runs it: the recording replayed by the host's simulated
// device while the analysis follows in online mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "host/tests/cli/beat_rows.h"
#include "host/tests/cli/pendrel_process.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

// The final online table has the beats and time-domain figures of the offline analysis; only
// the histogram's details (median, spectrum) may differ.
void ExpectOfflineTimeDomain(const Measurements& online, const Measurements& offline) {
  for (const char* name : {"Total Beats", "Normal Beats", "Ectopic Beats", "Average RR", "SDRR",
                           "SDSD", "RMSSD", "Average Rate", "SD1", "SD2"}) {
    const double expected = Value(offline, name);
    EXPECT_NEAR(Value(online, name), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
        << name;
  }
}

TEST(OnlineAnalyse, TheFinalTableOfTheBuiltInSampleHasTheOfflineTimeDomain) {
  const fs::path folder = MakeTempFolder();
  const std::vector<std::string> sample = {"analyse", "--duration", "150", "--csv"};
  const ProcessResult offline = RunPendrel(sample);
  ASSERT_EQ(offline.status, 0) << offline.err;
  std::vector<std::string> online = sample;
  online.insert(online.end(), {"--online", "--beats", (folder / "beats.csv").string()});
  const ProcessResult result = RunPendrel(online);
  ASSERT_EQ(result.status, 0) << result.err;
  // The cautions on the spectral figures of 150 s (too short for VLF and LF), as offline.
  EXPECT_THAT(offline.err, ::testing::HasSubstr("caution: "));
  EXPECT_EQ(result.err, offline.err);
  const std::vector<BeatRow> beats = ReadBeatRows(ReadText(folder / "beats.csv"));
  fs::remove_all(folder);

  // A table at every recorded minute, then the final one at the end of the recording; each
  // ends its analysis where the recording stood then, and is labelled with the time of the last
  // beat found by then, a few seconds behind: it holds the intervals of the beats to there.
  const std::map<double, TimedTable> tables = ParseTimedMeasurementCsv(result.out);
  ASSERT_EQ(tables.size(), 3u) << result.out;
  for (const auto& [time, table] : tables) {
    SCOPED_TRACE(time);
    EXPECT_NEAR(Value(table.measurements, "Analysis End"), time, 1e-6);
    EXPECT_LE(table.beatsReach, time);
    EXPECT_GT(table.beatsReach, time - 10);
    const auto reached = std::find_if(beats.begin(), beats.end(), [&](const BeatRow& beat) {
      return std::fabs(beat.time - table.beatsReach) < 1e-6;
    });
    ASSERT_NE(reached, beats.end()) << "no beat at " << table.beatsReach;
    const auto intervals = std::count_if(beats.begin(), reached + 1, [](const BeatRow& beat) {
      return beat.state == "normal";
    });
    EXPECT_EQ(Value(table.measurements, "Total Beats"), double(intervals));
  }
  EXPECT_DOUBLE_EQ(tables.rbegin()->second.beatsReach, beats.back().time);
  auto table = tables.begin();
  EXPECT_NEAR(table->first, 60, 1);
  ++table;
  EXPECT_NEAR(table->first, 120, 1);
  ++table;
  EXPECT_DOUBLE_EQ(table->first, 150);
  ASSERT_EQ(table->second.measurements.size(), 27u);
  ExpectOfflineTimeDomain(table->second.measurements, ParseMeasurementCsv(offline.out));
}

// The lines standard error has about the spectral figures.
std::vector<std::string> Cautions(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream text(err);
  for (std::string line; std::getline(text, line);) {
    if (line.find("caution:") != std::string::npos || line.find("undefined") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The same analysis offline and online: the offline table and the final online one, and what
// each wrote on standard error.
struct OfflineAndOnline {
  Measurements offline, online;
  std::string offlineErr, onlineErr;
};

OfflineAndOnline AnalyseBoth(std::vector<std::string> arguments) {
  OfflineAndOnline both;
  const ProcessResult offline = RunPendrel(arguments);
  EXPECT_EQ(offline.status, 0) << offline.err;
  arguments.push_back("--online");
  const ProcessResult online = RunPendrel(arguments);
  EXPECT_EQ(online.status, 0) << online.err;
  const std::map<double, TimedTable> tables = ParseTimedMeasurementCsv(online.out);
  EXPECT_FALSE(tables.empty());
  if (!tables.empty()) both.online = tables.rbegin()->second.measurements;
  both.offline = ParseMeasurementCsv(offline.out);
  both.offlineErr = offline.err;
  both.onlineErr = online.err;
  return both;
}

// Online the spectrum has the offline scaling and the same undefined figures and cautions: 25
// beats a minute show too little of HF, and a premature beat every 24 s leaves gaps.
TEST(OnlineAnalyse, TheFinalTableHasTheOfflineSpectrumAndItsUndefinedFigures) {
  std::vector<std::string> sample = {"analyse", "--duration", "200", "--heart-rate", "25",
                                     "--set", "RR Interval=1000-3000", "--csv"};
  for (int at = 5; at < 200; at += 24) {
    sample.insert(sample.end(), {"--premature", std::to_string(at) + ",0.6"});
  }
  const OfflineAndOnline both = AnalyseBoth(sample);
  ASSERT_TRUE(std::isnan(Value(both.offline, "HF Power")));
  for (const char* name :
       {"Total Beats", "Average RR", "SDRR", "Total Power", "VLF Power", "VLF Power (%)",
        "LF Power", "LF Power (%)", "LF Power (nu)", "HF Power", "HF Power (%)", "HF Power (nu)",
        "LF/HF"}) {
    const double want = Value(both.offline, name), got = Value(both.online, name);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << name << " is " << got;
    } else {
      EXPECT_NEAR(got, want, 1e-9 * std::fabs(want)) << name;
    }
  }
  EXPECT_EQ(Cautions(both.onlineErr), Cautions(both.offlineErr));
  EXPECT_EQ(Cautions(both.offlineErr).size(), 3u) << both.offlineErr;
}

// The settings are answered before sampling starts, so a mouse recording is followed with the
// mouse preset from its first beat.
TEST(OnlineAnalyse, FollowsTheRecordingWithTheSettingsAskedFor) {
  const OfflineAndOnline both = AnalyseBoth({"analyse", "--heart-rate", "600", "--sample-rate",
                                             "2000", "--qrs-duration", "0.01", "--duration",
                                             "20", "--preset", "mouse", "--csv"});
  EXPECT_GT(Value(both.online, "Total Beats"), 150);
  ExpectOfflineTimeDomain(both.online, both.offline);
}

TEST(OnlineAnalyse, PrintsATableAtEveryMinuteAndWhenSamplingStops) {
  // 600 times real time: 90 s of recording in about 0.15 s.
  const ProcessResult result =
      RunPendrel({"analyse", "--online", "--speed", "600", "--duration", "90"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Nothing but the caution that 90 s is too short for VLF and LF.
  EXPECT_EQ(Occurrences(result.err, "\n"), 1) << result.err;
  EXPECT_THAT(result.err, ::testing::StartsWith("pendrel: caution: the beats analysed span"));
  // Each heading says how far the beats found by then reach.
  const std::regex first("^At 1:00 \\(beats found to 0:5[0-9]\\.[0-9]\\)\nMeasurement ");
  const std::regex last(
      "\n\nAt 1:30, sampling stopped \\(beats found to 1:2[0-9]\\.[0-9]\\)\nMeasurement ");
  EXPECT_TRUE(std::regex_search(result.out, first)) << result.out;
  EXPECT_TRUE(std::regex_search(result.out, last)) << result.out;
  std::size_t headers = 0;
  for (std::size_t at = result.out.find("Measurement "); at != std::string::npos;
       at = result.out.find("Measurement ", at + 1)) {
    ++headers;
  }
  EXPECT_EQ(headers, 2u);
}

// A script starts, runs and stops the device's sampling, with the module's online mode, which
// only a document over a device offers, following the recording as it grows.
TEST(OnlineAnalyse, AScriptSamplesWithTheOnlineModeOn) {
  const fs::path folder = MakeTempFolder();
  const fs::path script = folder / "sampling.txt";
  WriteText(script, "open device sample --duration 150\n"
                    "menu Rhyth|OnlineMode\n"
                    "start sampling\n"
                    "sample 60\n"
                    "print csv\n"
                    "sample 60\n"
                    "print csv\n"
                    "stop sampling\n"
                    "print csv\n"
                    "start sampling\n");
  const ProcessResult result = RunPendrel({"run", script.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<Measurements> tables;
  std::istringstream in(result.out);
  std::string table;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("measurement,", 0) == 0 && !table.empty()) {
      tables.push_back(ParseMeasurementCsv(table));
      table.clear();
    }
    table += line + "\n";
  }
  tables.push_back(ParseMeasurementCsv(table));
  ASSERT_EQ(tables.size(), 3u) << result.out;
  EXPECT_NEAR(Value(tables[0], "Analysis End"), 60, 1e-6);
  EXPECT_NEAR(Value(tables[1], "Analysis End"), 120, 1e-6);
  EXPECT_GT(Value(tables[1], "Total Beats"), Value(tables[0], "Total Beats") + 40);
  // Stopped, the device records nothing more.
  EXPECT_NEAR(Value(tables[2], "Analysis End"), 120, 1e-6);

  // Without a device there is nothing to start.
  WriteText(script, "open sample --duration 20\nmenu Rhyth|OnlineMode\n");
  const ProcessResult plain = RunPendrel({"run", script.string()});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("sampling.txt:2: the menu item 'Rhyth|OnlineMode' is disabled now"),
            std::string::npos)
      << plain.err;
  WriteText(script, "open sample --duration 20\nstart sampling\n");
  EXPECT_NE(RunPendrel({"run", script.string()}).err.find("sampling.txt:2: no device is open"),
            std::string::npos);
  fs::remove_all(folder);
}

// Every file asked for is written online as offline, whether or not an interval entered the
// analysis, even without a beat found: the files show what was found (the trace, the signal
// where nothing was), and why none of it entered. Both write the same beats, and the document
// saved opens again with them.
TEST(OnlineAnalyse, EveryFileAskedForIsWrittenAsOfflineWhetherOrNotAnIntervalEntered) {
  const fs::path folder = MakeTempFolder();
  std::string flat = "time_s,ECG_mV\n";
  for (int i = 0; i < 2500; ++i) flat += std::to_string(i / 250.0) + ",0\n";
  WriteText(folder / "flat.csv", flat);
  const struct {
    const char* name;
    std::vector<std::string> recording;  // and its settings
    int status;
    const char* says;
    std::string title;
    bool beatsFound;
  } cases[] = {
      {"entered", {"--duration", "25"}, 0, "", "Built-in sample", true},
      // The sample beats once a second, outside these limits.
      {"none entered", {"--duration", "25", "--set", "RR Interval=300-400"}, 1,
       "no interval entered the analysis", "Built-in sample", true},
      {"no beat", {(folder / "flat.csv").string()}, 1, "no beats found", "flat.csv", false},
  };
  const char* const kFiles[] = {"beats.csv", "rr.txt", "doc.rhy", "report.html", "trace.svg"};
  for (const auto& c : cases) {
    std::map<bool, std::string> beats;  // by whether online
    for (const bool online : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (online ? ", online" : ", offline"));
      const fs::path into = folder / (std::string(c.name) + (online ? " online" : " offline"));
      fs::create_directory(into);
      std::vector<std::string> arguments = {"analyse"};
      arguments.insert(arguments.end(), c.recording.begin(), c.recording.end());
      if (online) arguments.push_back("--online");
      for (const auto& [option, file] : {std::pair{"--beats", kFiles[0]}, {"--rr", kFiles[1]},
                                         {"--save", kFiles[2]}, {"--report", kFiles[3]},
                                         {"--trace", kFiles[4]}}) {
        arguments.insert(arguments.end(), {option, (into / file).string()});
      }
      const ProcessResult result = RunPendrel(arguments);
      EXPECT_EQ(result.status, c.status) << result.err;
      EXPECT_THAT(result.err, ::testing::HasSubstr(c.says));
      for (const char* file : kFiles) EXPECT_TRUE(fs::is_regular_file(into / file)) << file;
      beats[online] = ReadText(into / "beats.csv");
      // Titled with the recording's name, as offline.
      EXPECT_THAT(ReadText(into / "report.html"), ::testing::HasSubstr("<title>" + c.title + "</title>"));
      EXPECT_EQ(ReadText(into / "rr.txt").empty(), c.status != 0);
      const ProcessResult reopened =
          RunPendrel({"analyse", (into / "doc.rhy").string(), "--beats", (into / "again.csv").string()});
      EXPECT_EQ(reopened.status, c.status) << reopened.err;
      EXPECT_EQ(ReadText(into / "again.csv"), beats[online]);
    }
    EXPECT_EQ(LineCount(beats[false]) > 20, c.beatsFound) << c.name;
    EXPECT_EQ(beats[true], beats[false]) << c.name;
  }
  fs::remove_all(folder);
}

TEST(OnlineAnalyse, BadOptionsGiveOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  const Case cases[] = {
      {{"analyse", "--online", "--speed", "0"}, "--speed needs a multiple of real time of at least 0.001, not '0'"},
      {{"analyse", "--online", "--speed", "-2"}, "of at least 0.001, not '-2'"},
      {{"analyse", "--online", "--speed", "inf"}, "--speed needs a finite number, not 'inf'"},
      {{"analyse", "--online", "--speed", "fast"}, "--speed needs a number, not 'fast'"},
      {{"analyse", "--online", "--speed"}, "--speed needs a value"},
      {{"analyse", "--speed", "2"}, "--speed applies only with --online"},
      {{"analyse", "--online", "--from", "5"}, "--from and --to do not apply with --online"},
      {{"analyse", "--online", "--preset", "hamster"}, "hamster"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = RunPendrel(c.arguments);
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(OnlineAnalyse, ASavedDocumentIsRefused) {
  const fs::path folder = MakeTempFolder();
  const std::string document = (folder / "doc.rhy").string();
  ASSERT_EQ(RunPendrel({"analyse", "--duration", "20", "--save", document}).status, 0);
  const ProcessResult result = RunPendrel({"analyse", document, "--online"});
  fs::remove_all(folder);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("only a recording can be sampled, not a saved document"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
}

TEST(OnlineAnalyse, TheMitdbExcerptGivesItsOfflineTimeDomain) {
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  const ProcessResult offline = RunPendrel({"analyse", MitdbExcerpt().string(), "--csv"});
  ASSERT_EQ(offline.status, 0) << offline.err;
  const ProcessResult online =
      RunPendrel({"analyse", MitdbExcerpt().string(), "--csv", "--online"});
  ASSERT_EQ(online.status, 0) << online.err;
  const std::map<double, TimedTable> tables = ParseTimedMeasurementCsv(online.out);
  ASSERT_FALSE(tables.empty());
  ExpectOfflineTimeDomain(tables.rbegin()->second.measurements, ParseMeasurementCsv(offline.out));
}

}  // namespace
}  // namespace CliTest
