// SD1 and SD2 as `pendrel analyse` prints them are the spreads of the Poincaré plot's points
// across and along the line of identity: each interval against the one before it, where both
// entered the analysis. The points are found here from the beats the command writes, apart
// from the program's figures, on the built-in sample with isolated premature beats, a run of
// bigeminy and a pause, with ectopic beats excluded and kept, offline and online.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/tests/pair_figures.h"
#include "host/tests/cli/beat_rows.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

class PoincareFigures : public InTempFolder {};

// Two minutes at 60 beats a minute: premature beats at 20 s and 40 s, six cycles of bigeminy
// from 60 s and a pause of 2 s at 90 s; RR limits that take the compensatory pauses.
std::vector<std::string> IrregularHeart() {
  std::vector<std::string> arguments = {"analyse", "--duration", "120", "--csv",
                                        "--set",   "RR Interval=700-1500"};
  for (const char* at : {"20", "40", "60", "62", "64", "66", "68", "70"}) {
    arguments.insert(arguments.end(), {"--premature", std::string(at) + ",0.6"});
  }
  arguments.insert(arguments.end(), {"--pause", "90,2"});
  return arguments;
}

// The points of the plot, from the beats: with ectopic beats excluded only normal beats enter,
// with them kept every beat the classifier read.
std::vector<std::pair<double, double>> PointsOf(const std::vector<BeatRow>& beats, bool kept) {
  const auto entered = [kept](const BeatRow& beat) {
    return kept ? beat.state != "unclassified" : beat.state == "normal";
  };
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 1; i < beats.size(); ++i) {
    if (beats[i].record == beats[i - 1].record && entered(beats[i - 1]) && entered(beats[i])) {
      points.emplace_back(beats[i - 1].rr, beats[i].rr);
    }
  }
  return points;
}

TEST_F(PoincareFigures, AreTheSpreadsOfThePlottedPointsOfflineAndOnline) {
  for (const bool kept : {false, true}) {
    for (const bool online : {false, true}) {
      SCOPED_TRACE(std::string(kept ? "ectopic beats kept" : "ectopic beats excluded") +
                   (online ? ", online" : ", offline"));
      std::vector<std::string> arguments = IrregularHeart();
      arguments.insert(arguments.end(), {"--beats", File("beats.csv")});
      if (kept) arguments.insert(arguments.end(), {"--set", "Exclude ectopics from analysis=0"});
      if (online) arguments.push_back("--online");
      const ProcessResult result = RunPendrel(arguments);
      ASSERT_EQ(result.status, 0) << result.err;
      // Online, the table printed when sampling stopped.
      const Measurements printed =
          online ? ParseTimedMeasurementCsv(result.out).rbegin()->second.measurements
                 : ParseMeasurementCsv(result.out);
      const auto points = PointsOf(ReadBeatRows(ReadText(File("beats.csv"))), kept);
      const RhythTest::PairFigures expected(points, 0.05);
      ASSERT_GT(points.size(), 80u);
      EXPECT_NEAR(Value(printed, "SD1"), 1000 * expected.sd1, 1e-9 * 1000 * expected.sd1);
      EXPECT_NEAR(Value(printed, "SD2"), 1000 * expected.sd2, 1e-9 * 1000 * expected.sd2);
      EXPECT_NEAR(Value(printed, "RMSSD"), 1000 * expected.rmssd, 1e-9 * 1000 * expected.rmssd);
    }
  }
}

}  // namespace
}  // namespace CliTest
