// `pendrel analyse` and `pendrel run` with analysis settings: the region, the
// source channel, species presets and fields, answered to the module's settings
// dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "host/recording/synthetic_ecg.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class SettingsFiles : public InTempFolder {};

// The times of the beats written by --beats.
std::vector<double> BeatTimes(const std::string &csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line); // the header
  std::vector<double> times;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string record, tick, time;
    std::getline(fields, record, ',');
    std::getline(fields, tick, ',');
    std::getline(fields, time, ',');
    times.push_back(std::stod(time));
  }
  return times;
}

TEST_F(SettingsFiles, TheMousePresetFindsEveryBeatOfAMouseRhythm) {
  PendrelHost::SyntheticEcgSettings mouse;
  mouse.meanHeartRate = 600;
  mouse.sampleRate = 2000;
  mouse.qrsDuration = 0.01;
  mouse.duration = 30;
  const std::vector<std::string> sample = {
      "analyse",       "--heart-rate",   "600",
      "--sample-rate", "2000",           "--qrs-duration",
      "0.01",          "--duration",     "30",
      "--beats",       File("beats.csv")};
  std::vector<std::string> withPreset = sample;
  withPreset.insert(withPreset.end(), {"--preset", "mouse"});
  const ProcessResult result = RunPendrel(withPreset);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<double> found = BeatTimes(ReadText(File("beats.csv")));
  const std::vector<double> made =
      PendrelHost::MakeSyntheticEcg(mouse).beatTimes;
  ASSERT_EQ(found.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i)
    EXPECT_NEAR(found[i], made[i], 0.005) << i;

  // The human values, the default, miss such a rhythm.
  RunPendrel(sample);
  EXPECT_LT(BeatTimes(ReadText(File("beats.csv"))).size(), made.size() / 2);
}

TEST_F(SettingsFiles, FromAndToAnalyseOnlyTheirSpan) {
  const ProcessResult result =
      RunPendrel({"analyse", "--duration", "30", "--from", "5", "--to", "15",
                  "--csv", "--beats", File("beats.csv")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto csv = ParseMeasurementCsv(result.out);
  EXPECT_EQ(Value(csv, "Analysis Start"), 5);
  EXPECT_EQ(Value(csv, "Analysis End"), 15);
  EXPECT_NEAR(Value(csv, "Total Beats"), 10, 1); // 60 beats a minute
  for (const double time : BeatTimes(ReadText(File("beats.csv")))) {
    EXPECT_GE(time, 5.0);
    EXPECT_LT(time, 15.0);
  }
  // --from alone runs to the end.
  const auto open = ParseMeasurementCsv(
      RunPendrel({"analyse", "--duration", "30", "--from", "5", "--csv"}).out);
  EXPECT_EQ(Value(open, "Analysis Start"), 5);
  EXPECT_EQ(Value(open, "Analysis End"), 30);
}

TEST(SettingsOptions, AFieldAndTheChannelChangeWhatIsAnalysed) {
  const std::string plainText = RunPendrel({"analyse", "--duration", "60", "--csv"}).out;
  const auto plain = ParseMeasurementCsv(plainText);
  const ProcessResult set = RunPendrel({"analyse", "--duration", "60", "--csv",
                                        "--set", "prrx THRESHOLD = 0.001"});
  ASSERT_EQ(set.status, 0) << set.err;
  const auto changed = ParseMeasurementCsv(set.out);
  EXPECT_LT(Value(plain, "pRRx"), 10);
  EXPECT_GT(Value(changed, "pRRx"), 90);
  EXPECT_EQ(Value(changed, "Total Beats"), Value(plain, "Total Beats"));
  // The sample's one channel, by index and by title, is what is analysed
  // anyway.
  for (const char *channel : {"0", "ecg"}) {
    const ProcessResult chosen = RunPendrel(
        {"analyse", "--duration", "60", "--csv", "--channel", channel});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // As text: an undefined figure (SDARR of a minute) equals itself.
    EXPECT_EQ(chosen.out, plainText) << channel;
  }
}

// Each refusal is its own test, since each runs the command line.
struct RefusedOptions {
  std::vector<std::string> options;
  std::string says;
};
void PrintTo(const RefusedOptions &c, std::ostream *os) { *os << c.says; }

class SettingsRefusals : public ::testing::TestWithParam<RefusedOptions> {};

TEST_P(SettingsRefusals, WhatTheDialogRefusesGivesOneLineAndNothingAnalysed) {
  const RefusedOptions &c = GetParam();
  std::vector<std::string> arguments = {"analyse", "--duration", "20"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ProcessResult result = RunPendrel(arguments);
  EXPECT_EQ(result.status, 2) << c.says;
  EXPECT_EQ(LineCount(result.err), 1) << result.err;
  EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "") << c.says;
}

INSTANTIATE_TEST_SUITE_P(
    Options, SettingsRefusals,
    ::testing::Values(
        RefusedOptions{{"--preset", "hamster"}, "no preset is named 'hamster'"},
        RefusedOptions{{"--set", "Colour=red"},
                       "the settings have no field 'Colour' (pendrel analyse --help)"},
        // Each refusal names the field, its unit and its range.
        RefusedOptions{{"--set", "Low pass filter=fast"},
                       "Marked: Low pass filter, in Hz (Value must be in range 10 to 200.)"},
        RefusedOptions{{"--set", "Low pass filter=nan"},
                       "Low pass filter, in Hz (Value must be in range"},
        RefusedOptions{{"--set", "Typical QRS width=0"},
                       "Typical QRS width, in ms (Value must be in range 10 to 10000.)"},
        RefusedOptions{{"--set", "Number of frequencies=2.5"},
                       "Number of frequencies takes a whole number from 10 to 10000, not '2.5'"},
        RefusedOptions{{"--set", "Exclude ectopics=2"}, "takes 0 or 1"},
        RefusedOptions{{"--set", "LF high=0.01"}, "in Hz (Value must be in range 0 to 0.01.)"},
        RefusedOptions{{"--set", "Noise"}, "--set needs NAME=VALUE"},
        RefusedOptions{{"--channel", "3"},
                       "no channel '3' can be analysed (the channels: 0 ECG)"},
        RefusedOptions{{"--channel", "EMG"}, "no channel 'EMG'"},
        RefusedOptions{{"--from", "soon"}, "--from needs a number"},
        RefusedOptions{{"--from", "-1"}, "0 s or later"},
        RefusedOptions{{"--from", "10", "--to", "5"}, "--to must come after --from"}));

// The reason of a refusal, after the command's (and a script line's) own prefix: its last line
// (a caution about the span analysed may come before it).
std::string Reason(const ProcessResult &result) {
  const std::string err = result.err.substr(0, result.err.find_last_not_of('\n') + 1);
  const std::string first = err.substr(err.rfind('\n') + 1);
  const std::size_t script = first.find(".txt:");
  const std::size_t start = script != std::string::npos
                                ? first.find(": ", script + 5) + 2
                                : first.find(": ") + 2;
  return first.substr(start);
}

// --set and the settings dialog's type line take a field's text in the same unit (the one the
// dialog shows) and take or refuse the same texts: equal and reversed limits and bands are
// taken (a reversed pair is the range it names, low first), a negative one, one out of range
// and one that is not a number are refused with the same reason.
TEST_F(SettingsFiles, SetAndTypeTakeOrRefuseTheSameTexts) {
  const struct {
    std::string field;
    int status;            // of pendrel analyse
    std::string straight;  // the same range, low first
  } cases[] = {
      {"RR Interval=1200-800", 0, "RR Interval=800-1200"},
      {"LF=0.3-0.04", 0, "LF=0.04-0.3"},
      {"HF=0.45-0.2", 0, "HF=0.2-0.45"},
      {"VLF=0.03-0", 0, "VLF=0-0.03"},
      {"RR Interval=1000-1000", 1, ""},
      {"RR Interval=-5-1200", 2, ""},
      {"RR Interval=800-70000", 2, ""},
      {"RR Interval=abc-1200", 2, ""},
      {"Number of frequencies=2.5", 2, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field);
    const std::string same = c.straight.empty() ? c.field : c.straight;
    const ProcessResult straight =
        RunPendrel({"analyse", "--duration", "20", "--csv", "--set", same});
    const ProcessResult set =
        RunPendrel({"analyse", "--duration", "20", "--csv", "--set", c.field});
    WriteText(File("type.txt"), "open sample --duration 20\nmenu Rhyth|Analyse\n"
                                "dialog Rhyth|Settings\ntype " + c.field +
                                    "\nok\nprint csv\n");
    const ProcessResult typed = RunPendrel({"run", File("type.txt")});
    EXPECT_EQ(set.status, c.status) << set.err;
    EXPECT_EQ(typed.status == 0, set.status == 0) << typed.err;
    if (c.status == 0) {
      ASSERT_EQ(straight.status, 0) << straight.err;
      EXPECT_EQ(set.out, straight.out) << set.err;
      EXPECT_EQ(typed.out, set.out) << typed.err;
    } else if (c.status == 1) {
      EXPECT_NE(set.err.find("no interval entered the analysis"), std::string::npos);
      EXPECT_NE(typed.err.find("no interval entered the analysis"), std::string::npos);
    } else {
      EXPECT_EQ(Reason(typed), Reason(set)) << typed.err << set.err;
    }
  }
}

TEST_F(SettingsFiles, AScriptSetsPresetsAndFieldsAndStopsAtARefusedOne) {
  WriteText(File("settings.txt"), "open sample --duration 60\n"
                                  "preset Large Dog\n"
                                  "set pRRx threshold=0.001\n"
                                  "menu Rhyth|Analyse\n"
                                  "print csv\n"
                                  "set Bogus=1\n"
                                  "print csv\n");
  const ProcessResult result = RunPendrel({"run", File("settings.txt")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(
      result.err.find("settings.txt:6: the settings have no field 'Bogus'"),
      std::string::npos)
      << result.err;
  const auto csv =
      ParseMeasurementCsv(result.out); // printed once, before the refusal
  ASSERT_EQ(csv.size(), 27u);
  EXPECT_GT(Value(csv, "pRRx"), 90);
  EXPECT_NEAR(Value(csv, "Total Beats"), 59, 1);
}

} // namespace
} // namespace CliTest
