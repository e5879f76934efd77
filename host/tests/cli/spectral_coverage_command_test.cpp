// The cautions and undefined figures of the spectrum, as `pendrel analyse` and a script give
// them: gaps in the intervals whatever made them (beats deleted by hand among them), judged by
// the share of the span of the beats analysed that the intervals cover, and beats left out
// outside that span, which leave no gap; the built-in sample's one caution; and a script's
// online steps, whose cautions are those of the analysis of the same step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/cli/beat_rows.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The lines of standard error about the spectral figures, without the "pendrel: " before them.
std::vector<std::string> SpectralLines(const std::string& err, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    line = line.substr(prefix.size());
    if (line.rfind("caution:", 0) == 0 || line.find(" undefined, ") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The share of the span from the first entered beat to the last that the entered beats'
// intervals cover, in the caution's words: "cover 75.12 %".
std::string CoverageWords(const std::vector<BeatRow>& beats) {
  std::vector<const BeatRow*> entered;
  for (const BeatRow& beat : beats) {
    if (beat.state == "normal") entered.push_back(&beat);
  }
  double covered = 0;
  for (std::size_t i = 1; i < entered.size(); ++i) {
    covered += std::min(entered[i]->rr, entered[i]->time - entered[i - 1]->time);
  }
  const double share = covered / (entered.back()->time - entered.front()->time);
  char text[32];
  std::snprintf(text, sizeof text, "cover %.4g %%", 100 * share);
  return text;
}

class SpectralCoverage : public InTempFolder {};

// Beats deleted by hand, a beat every twelfth (8 %) and every fifth (20 %), each selected
// within 40 ms and deleted from the menu, the document then saved and analysed: each deletion
// joins two intervals into one the limits leave out, and the beat after it is unused, so the
// intervals cover three quarters of the span, then two fifths. The first is cautioned, the
// second leaves every power and what is formed from them undefined, each saying how much.
TEST_F(SpectralCoverage, BeatsDeletedByHandAreGapsCautionedWithTheirCoverage) {
  const std::string open = "open sample --duration 120\nmenu Rhyth|Analyse\n";
  WriteText(File("plain.txt"), open + "export beats " + File("plain.csv") + "\n");
  ASSERT_EQ(RunPendrel({"run", File("plain.txt")}).status, 0);
  const std::vector<BeatRow> plain = ReadBeatRows(ReadText(File("plain.csv")));
  ASSERT_GT(plain.size(), 100u);
  const struct {
    std::size_t every;
    bool undefined;
  } cases[] = {{12, false}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.every);
    std::string script = open;
    for (std::size_t i = 5; i < plain.size(); i += c.every) {
      char lines[120];
      std::snprintf(lines, sizeof lines, "select %.3f %.3f\nmenu Delete Beat Marker\n",
                    plain[i].time - 0.04, plain[i].time + 0.04);
      script += lines;
    }
    script += "save " + File("deleted.rhy") + "\n";
    WriteText(File("delete.txt"), script);
    ASSERT_EQ(RunPendrel({"run", File("delete.txt")}).status, 0);
    const ProcessResult result =
        RunPendrel({"analyse", File("deleted.rhy"), "--csv", "--beats", File("deleted.csv")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<BeatRow> beats = ReadBeatRows(ReadText(File("deleted.csv")));
    const std::string coverage = CoverageWords(beats);
    const std::vector<std::string> lines = SpectralLines(result.err, "pendrel: ");
    const auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(coverage) != std::string::npos;
    });
    EXPECT_EQ(said, 1) << coverage << "\n" << result.err;
    const Measurements printed = ParseMeasurementCsv(result.out);
    if (c.undefined) {
      ASSERT_EQ(lines.size(), 1u) << result.err;
      EXPECT_THAT(lines[0], StartsWith("VLF Power, LF Power, HF Power and Total Power are "
                                       "undefined, and so are the shares, normalised units and "
                                       "LF/HF formed from them: the "));
      for (const char* name : {"Total Power", "VLF Power (%)", "LF Power (nu)", "LF/HF"}) {
        EXPECT_TRUE(std::isnan(Value(printed, name))) << name;
      }
    } else {
      EXPECT_THAT(result.err, HasSubstr("caution: the " +
                                        std::to_string(std::size_t(Value(printed, "Total Beats"))) +
                                        " intervals analysed " + coverage));
      EXPECT_FALSE(std::isnan(Value(printed, "LF/HF")));
    }
  }
}

// A rhythm of 100 beats a minute, faster than the limits (800 to 1200 ms), slowing to 60 at
// 40 s, and one that speeds up again at 110 s: the beats left out lie before or after those
// that entered, whose intervals cover their span. No gap is cautioned, however many of the
// beats found were left out; one fast stretch in the middle is a gap.
TEST(SpectralCoverageOfRuns, BeatsLeftOutOutsideTheEnteredRunLeaveNoGap) {
  const struct {
    const char* name;
    std::vector<std::string> changes;
    bool gap;
  } cases[] = {
      {"before", {"--heart-rate", "100", "--rate-change", "40,60"}, false},
      {"before and after",
       {"--heart-rate", "100", "--rate-change", "40,60", "--rate-change", "110,100"}, false},
      {"in the middle", {"--rate-change", "50,100", "--rate-change", "90,60"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"analyse", "--csv", "--duration", "150",
                                          "--heart-rate-sd", "0"};
    arguments.insert(arguments.end(), c.changes.begin(), c.changes.end());
    const ProcessResult result = RunPendrel(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const Measurements printed = ParseMeasurementCsv(result.out);
    EXPECT_LT(Value(printed, "Total Beats"), 120) << "a fifth of the beats left out and more";
    EXPECT_EQ(Occurrences(result.err, "gaps"), c.gap ? 1 : 0) << result.err;
    EXPECT_EQ(Occurrences(result.err, "intervals analysed cover"), c.gap ? 1 : 0) << result.err;
  }
}

// The built-in sample's five minutes are too short for VLF alone: one line says so, and names
// what a short span spoils (VLF, Total and the shares of Total), not what Total less VLF forms.
TEST(SpectralCoverageOfTheSample, TheBuiltInSampleHasOneCaution) {
  const ProcessResult result = RunPendrel({"analyse"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            "pendrel: caution: the beats analysed span 296.9 s, too short for VLF (more than 5 "
            "minutes), so VLF Power and Total Power, and the percentage shares formed from "
            "Total, are unreliable\n");
}

// A script's device replays the whole sample within its last `sample` line: the lines after
// that step tell of the same analysis as its usage line and as a `print` would, with every beat
// the end of the recording settles, and stopping changes none of them.
TEST_F(SpectralCoverage, EachOnlineStepsCautionsAreThoseOfItsAnalysis) {
  const std::string sample = "sample --duration 150";
  WriteText(File("online.txt"), "open device " + sample + "\nmenu Rhyth|OnlineMode\n" +
                                    "start sampling\nsample 60\nsample 100\nstop sampling\n");
  const ProcessResult online = RunPendrel({"run", File("online.txt")});
  ASSERT_EQ(online.status, 0) << online.err;
  WriteText(File("offline.txt"), "open " + sample + "\nmenu Rhyth|Analyse\nprint csv\n");
  const ProcessResult offline = RunPendrel({"run", File("offline.txt")});
  ASSERT_EQ(offline.status, 0) << offline.err;
  const std::string prefix = File("offline.txt") + ":2: ";
  const std::vector<std::string> expected = SpectralLines(offline.err, prefix);
  ASSERT_FALSE(expected.empty()) << offline.err;
  EXPECT_EQ(SpectralLines(online.err, File("online.txt") + ":5: "), expected) << online.err;
  EXPECT_EQ(Occurrences(online.err, File("online.txt") + ":6: "), 0) << online.err;
}

}  // namespace
}  // namespace CliTest
