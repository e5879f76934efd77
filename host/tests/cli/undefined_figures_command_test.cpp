// A figure without the data it needs is undefined in every output of `pendrel analyse`: an
// empty CSV cell (the host's measurement table leaves it empty) and "n/a" in the report, while
// every figure its data define is given. Spans of 0 to 3 intervals at the recording's start and
// inside it, a rhythm whose admitted intervals never follow each other (covering a quarter of
// their span, too little for any band power), a rhythm too slow for HF, and recordings shorter
// and longer than the SDARR averaging. And the cautions on the spectral figures, on standard
// error and in the report in the same words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/cli/beat_rows.h"
#include "host/tests/cli/report_rows.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

using Names = std::set<std::string>;

// What each figure needs beyond one interval.
const Names kSpreads = {"SDRR", "CVRR", "SD Rate"};           // two intervals
const Names kOnePair = {"RMSSD", "pRRx"};                    // one pair of intervals
const Names kTwoPairs = {"SDSD", "SD1", "SD2"};              // two pairs
const Names kSpectrum = {"Total Power",   "VLF Power",     "VLF Power (%)", "LF Power",
                         "LF Power (%)",  "LF Power (nu)", "HF Power",      "HF Power (%)",
                         "HF Power (nu)", "LF/HF"};          // three intervals
const Names kSegments = {"SDARR"};                           // two averaging segments
// HF above the highest frequency the intervals show, and what is formed from it: Total Power,
// which holds it, the shares of Total, and the normalised units and LF/HF, formed from LF and
// HF together.
const Names kWithoutHF = {"HF Power",     "Total Power",   "VLF Power (%)", "LF Power (%)",
                          "HF Power (%)", "LF Power (nu)", "HF Power (nu)", "LF/HF"};

Names Joined(std::initializer_list<Names> groups) {
  Names all;
  for (const Names& group : groups) all.insert(group.begin(), group.end());
  return all;
}

class UndefinedFigures : public InTempFolder {};

TEST_F(UndefinedFigures, AreEmptyInTheCsvAndNotAvailableInTheReport) {
  // A steady rhythm with a premature beat every fourth beat: after each, its compensatory pause
  // is ectopic and the beat after that follows an ectopic beat, so the one interval admitted in
  // each four never follows another.
  std::vector<std::string> apart = {"--duration", "40", "--heart-rate-sd", "0"};
  for (int at = 2; at < 40; at += 4) {
    apart.insert(apart.end(), {"--premature", std::to_string(at) + ",0.6"});
  }
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::size_t intervals;  // 0: not counted here
    Names undefined;
  } cases[] = {
      // The record's first beat has no interval and its second no change of RR to classify it.
      {"1 interval from the start", {"--duration", "30", "--to", "2.5"}, 1,
       Joined({kSpreads, kOnePair, kTwoPairs, kSpectrum, kSegments})},
      {"2 intervals from the start", {"--duration", "30", "--to", "3.5"}, 2,
       Joined({kTwoPairs, kSpectrum, kSegments})},
      {"3 intervals from the start", {"--duration", "30", "--to", "4.5"}, 3,
       Joined({kSegments})},
      // Inside the record the first beat's interval enters, without the change before it.
      {"1 interval inside", {"--duration", "30", "--from", "10", "--to", "10.5"}, 1,
       Joined({kSpreads, kOnePair, kTwoPairs, kSpectrum, kSegments})},
      {"2 intervals inside", {"--duration", "30", "--from", "10", "--to", "11.5"}, 2,
       Joined({kTwoPairs, kSpectrum, kSegments})},
      {"3 intervals inside", {"--duration", "30", "--from", "10", "--to", "12.5"}, 3,
       Joined({kSegments})},
      // One interval in four: the intervals cover a quarter of their span.
      {"no two admitted intervals in a row", apart, 0,
       Joined({kOnePair, kTwoPairs, kSegments, kSpectrum})},
      // 25 beats a minute: the intervals show frequencies up to 0.21 Hz, a fifth of HF.
      {"a rhythm too slow for HF",
       {"--duration", "200", "--heart-rate", "25", "--set", "RR Interval=1000-3000"}, 0,
       Joined({kSegments, kWithoutHF})},
      {"shorter than two averaging segments",
       {"--duration", "190", "--set", "SDARR averaging=100"}, 0, kSegments},
      {"two averaging segments", {"--duration", "210", "--set", "SDARR averaging=100"}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"analyse", "--csv", "--beats", File("beats.csv"),
                                          "--report", File("report.html")};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunPendrel(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const Measurements printed = ParseMeasurementCsv(result.out);
    ASSERT_EQ(printed.size(), 27u);
    const std::vector<BeatRow> beats = ReadBeatRows(ReadText(File("beats.csv")));
    std::vector<double> series;
    for (const BeatRow& beat : beats) {
      if (beat.state == "normal") series.push_back(beat.rr);
    }
    if (c.intervals) {
      ASSERT_EQ(series.size(), c.intervals);
    }
    EXPECT_EQ(Value(printed, "Total Beats"), double(series.size()));

    for (const auto& [name, value] : printed) {
      EXPECT_EQ(std::isnan(value), c.undefined.count(name) > 0) << name << " is " << value;
    }
    // What is given is the figure of the intervals.
    double mean = 0;
    for (double rr : series) mean += rr / double(series.size());
    EXPECT_NEAR(Value(printed, "Average RR"), 1000 * mean, 1e-9 * 1000 * mean);
    if (series.size() >= 2) {
      double spread = 0;
      for (double rr : series) spread += (rr - mean) * (rr - mean);
      const double sdrr = 1000 * std::sqrt(spread / double(series.size() - 1));
      EXPECT_NEAR(Value(printed, "SDRR"), sdrr, 1e-9 * sdrr + 1e-12);
    }

    // The report, from one interval on, says "n/a" for each undefined figure, and only there.
    const auto report = ReportRows(ReadText(File("report.html")));
    for (const auto& [name, title, cell] : kReportPlaces) {
      ASSERT_TRUE(report.count(title) && report.at(title).size() > cell) << title;
      EXPECT_EQ(report.at(title)[cell] == "n/a", c.undefined.count(name) > 0) << name;
    }
  }
}

// The channel calculation gives a beat's measure only where the beat has it: the record's first
// beat has no period, its second no change of period; the others have both.
TEST(UndefinedFiguresOfBeats, AreEmptyCellsOfTheCalculatedChannel) {
  const struct {
    const char* measure;
    std::size_t without;  // the first beats without a value
  } cases[] = {{"Beat Period", 1}, {"Beat Rate", 1}, {"Change in Beat Period", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measure);
    const ProcessResult result =
        RunPendrel({"channel", "--calc", c.measure, "--duration", "30", "--to", "4.5"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream rows(result.out);
    std::string row;
    std::getline(rows, row);  // the column names
    std::size_t beat = 0;
    for (; std::getline(rows, row); ++beat) {
      EXPECT_EQ(row.back() == ',', beat < c.without) << row;
    }
    EXPECT_GE(beat, 4u);
  }
}

// No interval enters: nothing is printed, the command fails, and no figure is given.
TEST(UndefinedFiguresWithoutIntervals, PrintNothing) {
  for (const char* to : {"0.5", "1.5"}) {
    const ProcessResult result = RunPendrel({"analyse", "--duration", "30", "--to", to, "--csv"});
    EXPECT_EQ(result.status, 1) << to;
    EXPECT_EQ(result.out, "") << to;
    EXPECT_THAT(result.err, ::testing::HasSubstr("no interval entered the analysis")) << to;
  }
}

// The caution names the bands the beats span too little time for, about ten periods of a
// band's low edge, and more than 5 minutes for VLF from 0 Hz, and what is formed from them:
// from VLF the shares of Total alone, not the normalised units nor LF/HF (Total less VLF holds
// no VLF); once, and the figures are still printed.
TEST(ShortSpanCaution, NamesTheBandsItConcernsOnceAndKeepsTheFigures) {
  const char* const vlf = "VLF (more than 5 minutes)";
  const char* const lf = "LF (ten periods of its low edge, 250 s at 0.04 Hz)";
  const char* const hf = "HF (ten periods of its low edge, 66.67 s at 0.15 Hz)";
  const struct {
    std::vector<std::string> arguments;
    std::vector<const char*> named;      // the bands named; none for no caution
    std::vector<const char*> notNamed;
    const char* unreliable;              // the end of the line
  } cases[] = {
      {{"--duration", "30", "--to", "2.5"}, {}, {}, nullptr},  // one interval: no spectrum
      {{"--duration", "30", "--to", "20"}, {vlf, lf, hf}, {},
       "VLF Power, LF Power, HF Power and Total Power, and the shares, normalised units and "
       "LF/HF formed from them, are unreliable"},
      {{"--duration", "100"}, {vlf, lf}, {hf},
       "VLF Power, LF Power and Total Power, and the shares, normalised units and LF/HF formed "
       "from them, are unreliable"},
      {{"--duration", "280"}, {vlf}, {lf, hf},
       "VLF Power and Total Power, and the percentage shares formed from Total, are unreliable"},
      {{"--duration", "330"}, {}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::vector<std::string> arguments = {"analyse", "--csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunPendrel(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Occurrences(result.err, "caution: the beats analysed span"), c.named.empty() ? 0 : 1)
        << result.err;
    for (const char* band : c.named) EXPECT_THAT(result.err, ::testing::HasSubstr(band));
    for (const char* band : c.notNamed) {
      EXPECT_THAT(result.err, ::testing::Not(::testing::HasSubstr(band)));
    }
    if (c.named.empty()) continue;
    EXPECT_THAT(result.err, ::testing::HasSubstr(std::string(", so ") + c.unreliable + "\n"));
    EXPECT_FALSE(std::isnan(Value(ParseMeasurementCsv(result.out), "LF Power")));
  }
}

// The report's notes hold every line standard error has about the spectral figures, in the same
// words, and how many of the beats found entered. 25 beats a minute over 200 s, with a premature
// beat every 24 s, which leaves out three intervals in ten: HF undefined, a span short for VLF
// and LF, and gaps in a fifth of it and more.
class SpectrumCautions : public InTempFolder {};

TEST_F(SpectrumCautions, StandInTheReportInTheSameWords) {
  std::vector<std::string> arguments = {"analyse", "--csv", "--duration", "200", "--heart-rate",
                                        "25", "--set", "RR Interval=1000-3000", "--report",
                                        File("report.html")};
  for (int at = 5; at < 200; at += 24) {
    arguments.insert(arguments.end(), {"--premature", std::to_string(at) + ",0.6"});
  }
  const ProcessResult result = RunPendrel(arguments);
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<std::string> told;
  std::istringstream lines(result.err);
  for (std::string line; std::getline(lines, line);) {
    const std::string prefix = "pendrel: ";
    if (line.rfind(prefix, 0) != 0) continue;
    line = line.substr(prefix.size());
    if (line.find("caution:") == 0 || line.find("undefined") != std::string::npos) {
      told.push_back(line);
    }
  }
  ASSERT_EQ(told.size(), 3u) << result.err;
  EXPECT_THAT(told[0], ::testing::StartsWith("HF Power and Total Power are undefined"));
  EXPECT_THAT(told[1], ::testing::StartsWith("caution: the beats analysed span"));
  EXPECT_THAT(told[1], ::testing::EndsWith("so VLF Power and LF Power are unreliable"));
  EXPECT_THAT(told[2], ::testing::HasSubstr("; with the gaps between them, VLF Power and LF Power"));

  const Measurements printed = ParseMeasurementCsv(result.out);
  EXPECT_TRUE(std::isnan(Value(printed, "HF Power")));
  EXPECT_FALSE(std::isnan(Value(printed, "LF Power")));

  const std::string report = ReadText(File("report.html"));
  for (const std::string& line : told) {
    EXPECT_THAT(report, ::testing::HasSubstr("<p class=\"caution\">" + line + "</p>"));
  }
  const std::size_t entered = std::size_t(Value(printed, "Total Beats"));
  EXPECT_THAT(report, ::testing::HasSubstr(std::to_string(entered) + " of the "));
  EXPECT_THAT(told[2], ::testing::HasSubstr("caution: the " + std::to_string(entered) +
                                            " intervals analysed cover "));
  EXPECT_EQ(ReportRows(report).at("HF").at(0), "n/a");
}

}  // namespace
}  // namespace CliTest
