// What pendrel tells of the beats the classifier's limits leave out of the analysis: how many
// were found and entered, the limits in the dialog's units, and the two ways to keep them; and,
// when no interval enters, one line, no values and status 1.
#include <gtest/gtest.h>

#include <regex>

#include "host/tests/cli/beat_rows.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class BeatUsage : public InTempFolder {};

TEST_F(BeatUsage, TheExcerptsAnalysisSaysWhatTheLimitsLeftOutAndHowToKeepIt) {
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  const ProcessResult plain = RunPendrel({"analyse", MitdbExcerpt().string(), "--csv"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("pendrel: 33 of the 74 beats found entered the analysis; the "
                           "classifier's limits (RR Interval 800-1200 ms, Complexity 1-1.5) left "
                           "out 41: 27 ectopic by their RR interval, 12 unused (after an ectopic "
                           "beat), 1 unclassified (no RR interval before it), 1 unclassified "
                           "(an RR interval but no change of RR before it)\n"),
            std::string::npos)
      << plain.err;
  EXPECT_NE(plain.err.find("--set 'RR Interval=LOW-HIGH' in ms"), std::string::npos);
  EXPECT_NE(plain.err.find("add --all-normal"), std::string::npos);
  // The counts keep their meaning: the intervals that entered.
  EXPECT_EQ(Value(ParseMeasurementCsv(plain.out), "Total Beats"), 33);

  // Either way keeps them, and then nothing is said of beats left out.
  for (const std::vector<std::string>& keep :
       {std::vector<std::string>{"--all-normal"},
        std::vector<std::string>{"--set", "RR Interval=600-1100"}}) {
    std::vector<std::string> arguments = {"analyse", MitdbExcerpt().string(), "--csv"};
    arguments.insert(arguments.end(), keep.begin(), keep.end());
    const ProcessResult kept = RunPendrel(arguments);
    SCOPED_TRACE(keep.front());
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.err.find("left out"), std::string::npos) << kept.err;
    EXPECT_EQ(Value(ParseMeasurementCsv(kept.out), "Total Beats"), 72);
  }
}

// --all-normal tells the limits it widened to the beats found to four significant digits, which
// still hold every beat, for rhythms slower and faster than the default limits and one within
// them.
TEST_F(BeatUsage, AllNormalTellsTheNewLimitsToFourDigitsHoldingEveryBeat) {
  const std::regex told("the limits are now RR Interval ([0-9.e+]+)-([0-9.e+]+) ms, Complexity "
                        "([0-9.e+]+)-([0-9.e+]+)\n");
  const auto digits = [](const std::string& number) {
    const std::string mantissa = number.substr(0, number.find('e'));
    const std::size_t first = mantissa.find_first_not_of("0.");
    int count = 0;
    for (std::size_t i = first; i < mantissa.size(); ++i) count += mantissa[i] != '.';
    return count;
  };
  for (const char* rate : {"40", "60", "180"}) {
    SCOPED_TRACE(rate);
    const ProcessResult result =
        RunPendrel({"analyse", "--duration", "30", "--heart-rate", rate, "--heart-rate-sd", "5",
                    "--all-normal", "--beats", File("beats.csv")});
    ASSERT_EQ(result.status, 0) << result.err;
    std::smatch limits;
    ASSERT_TRUE(std::regex_search(result.err, limits, told)) << result.err;
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_LE(digits(limits[i]), 4) << limits[i];
    const double rrLow = std::stod(limits[1]), rrHigh = std::stod(limits[2]);
    for (const BeatRow& beat : ReadBeatRows(ReadText(File("beats.csv")))) {
      if (std::isnan(beat.rr)) continue;
      EXPECT_LE(rrLow, beat.rr * 1000) << beat.tick;
      EXPECT_GE(rrHigh, beat.rr * 1000) << beat.tick;
    }
    EXPECT_LT(std::stod(limits[3]), std::stod(limits[4]));
  }
}

// The range of the beats found, told to keep them, typed back as the limits keeps every beat it
// speaks of, as many as --all-normal keeps: each end rounded outward, never to the nearest. On
// the excerpt with the default limits, on a whole record with limits of its own, and on a
// rhythm faster than the default limits.
TEST_F(BeatUsage, TheRangeOfTheBeatsFoundTypedBackKeepsEveryBeat) {
  const std::regex told("the beats found have RR intervals of ([0-9.]+) to ([0-9.]+) ms and form "
                        "factors of ([0-9.]+) to ([0-9.]+)\\. To keep them");
  const fs::path record = SharedDataFolder() / "mitdb-dev" / "mitdb109.hea";
  const struct {
    std::vector<std::string> arguments;  // after "analyse"
    fs::path needs;                      // a file of the shared data, or none
  } cases[] = {
      {{MitdbExcerpt().string()}, MitdbExcerpt()},
      {{record.string(), "--set", "RR Interval=600-900"}, record},
      {{"--duration", "60", "--heart-rate", "100", "--heart-rate-sd", "8", "--sample-rate", "250"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    if (!c.needs.empty() && !fs::exists(c.needs)) continue;
    const auto run = [&](const std::vector<std::string>& options) {
      std::vector<std::string> arguments = {"analyse", "--csv"};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      arguments.insert(arguments.end(), options.begin(), options.end());
      return RunPendrel(arguments);
    };
    const ProcessResult first = run({});
    std::smatch range;
    ASSERT_TRUE(std::regex_search(first.err, range, told)) << first.err;
    const ProcessResult typedBack =
        run({"--set", "RR Interval=" + range[1].str() + "-" + range[2].str(), "--set",
             "Complexity=" + range[3].str() + "-" + range[4].str()});
    ASSERT_EQ(typedBack.status, 0) << typedBack.err;
    EXPECT_EQ(typedBack.err.find("left out"), std::string::npos) << typedBack.err;
    const ProcessResult allNormal = run({"--all-normal"});
    ASSERT_EQ(allNormal.status, 0) << allNormal.err;
    EXPECT_EQ(Value(ParseMeasurementCsv(typedBack.out), "Total Beats"),
              Value(ParseMeasurementCsv(allNormal.out), "Total Beats"));
  }
}

// A rhythm whose every interval lies outside the limits, as the default limits leave those of 40
// and 180 beats a minute.
TEST(BeatUsageWithoutIntervals, IsOneLineWithoutValuesAndStatus1) {
  for (const char* rate : {"40", "180"}) {
    SCOPED_TRACE(rate);
    const ProcessResult result =
        RunPendrel({"analyse", "--duration", "30", "--heart-rate", rate});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Occurrences(result.err, "no interval entered the analysis"), 1) << result.err;
    EXPECT_NE(result.err.find("0 of the "), std::string::npos) << result.err;
  }
  // One beat has no interval either; it is counted as one.
  const ProcessResult one = RunPendrel({"analyse", "--duration", "1"});
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.err.find("no interval entered the analysis (1 beat found)"), std::string::npos)
      << one.err;
}

// The record's first beat has no RR interval; the second has one but no change of RR to
// classify it by: each is said with its own reason, and in the beats CSV the class of every
// beat agrees with its state.
TEST_F(BeatUsage, TheFirstTwoBeatsAreUnclassifiedEachForItsOwnReason) {
  const ProcessResult result = RunPendrel(
      {"analyse", "--duration", "30", "--heart-rate", "40", "--beats", File("beats.csv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(", 1 unclassified (no RR interval before it), 1 unclassified (an RR "
                            "interval but no change of RR before it)\n"),
            std::string::npos)
      << result.err;
  const std::vector<BeatRow> beats = ReadBeatRows(ReadText(File("beats.csv")));
  ASSERT_GT(beats.size(), 10u);
  EXPECT_TRUE(std::isnan(beats[0].rr));
  EXPECT_FALSE(std::isnan(beats[1].rr));
  for (std::size_t i = 0; i < beats.size(); ++i) {
    EXPECT_EQ(beats[i].state == "unclassified", i < 2) << i;
    EXPECT_EQ(beats[i].beatClass == 255, beats[i].state == "unclassified") << i;
  }
}

// A script is told after the line that analysed, in the words of its own lines, and its print
// refuses an analysis without intervals.
TEST_F(BeatUsage, AScriptIsToldAfterTheLineThatAnalysed) {
  WriteText(File("slow.txt"), "open sample --duration 30 --heart-rate 40\n"
                              "menu Rhyth|Analyse\n"
                              "print\n");
  const ProcessResult slow = RunPendrel({"run", File("slow.txt")});
  EXPECT_EQ(slow.status, 1);
  EXPECT_EQ(slow.out, "");
  EXPECT_NE(slow.err.find("slow.txt:2: 0 of the "), std::string::npos) << slow.err;
  EXPECT_NE(slow.err.find("with the line menu Rhyth|AllBeatsNormal"), std::string::npos);
  EXPECT_NE(slow.err.find("slow.txt:3: no interval entered the analysis"), std::string::npos);

  WriteText(File("kept.txt"), "open sample --duration 30 --heart-rate 40\n"
                              "menu Rhyth|Analyse\n"
                              "menu Rhyth|AllBeatsNormal\n"
                              "print csv\n");
  const ProcessResult kept = RunPendrel({"run", File("kept.txt")});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_GT(Value(ParseMeasurementCsv(kept.out), "Total Beats"), 15);
}

}  // namespace
}  // namespace CliTest
