// Gaps (missing samples, NaN) through the stages of computed channels: a filter's output has the
// gaps of its input and no more, and the signal around a gap comes out as if the gap were an edge
// the filter had seen nothing across; the peak detector finds nothing in a gap; a block reads the
// same in whatever order the blocks are computed; and `pendrel channel` leaves a gap's cells empty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "host/channels/peak_detector.h"
#include "host/cli/channel_command.h"
#include "host/tests/signal/signal_test_support.h"
#include "host/tests/signal/test_folder.h"

namespace PendrelHost {
namespace {

using Testing::MakeRecording;

constexpr double kGapRate = 500.0;
constexpr float kGapSample = std::numeric_limits<float>::quiet_NaN();

// `values` with the ticks [begin, end) of each gap missing.
std::vector<float> WithGaps(std::vector<float> values, const std::vector<std::pair<int, int>>& gaps) {
  for (const auto& [begin, end] : gaps) std::fill(values.begin() + begin, values.begin() + end, kGapSample);
  return values;
}

bool InGaps(std::size_t tick, const std::vector<std::pair<int, int>>& gaps) {
  for (const auto& [begin, end] : gaps) {
    if (int(tick) >= begin && int(tick) < end) return true;
  }
  return false;
}

using GapStages = Testing::TestFolder;

TEST_F(GapStages, AFilterKeepsTheGapsOfItsInputAndSpreadsNone) {
  // A line, with gaps short and long, at the start, at the end, and across a block's edge
  // (4096). A short gap (up to twice the filter's reach) is bridged by a straight line, which
  // the line's own values continue: around it the output is what it is without the gap.
  std::vector<float> line;
  for (int i = 0; i < 6000; ++i) line.push_back(0.5f + 0.001f * float(i));
  const std::vector<std::pair<int, int>> gaps = {{0, 7},       {300, 303},   {1000, 1400},
                                                 {4094, 4100}, {4200, 4250}, {5990, 6000}};
  const Recording withGaps = MakeRecording(kGapRate, {WithGaps(line, gaps)});
  const Recording whole = MakeRecording(kGapRate, {line});
  struct Case {
    const char* formula;
    int reach;          // ticks
    double nearAGap;    // how far from the whole line's output the edge's held value may take it
  };
  // Held, an edge's value leaves the line by its rise over the reach at most (0.034 for the
  // low-pass), and a slope falls to half of it where half of its points are held.
  for (const Case& c : {Case{"lowpass(Ch1, 30)", 34, 0.04}, Case{"differentiate(Ch1, 3)", 1, 0.26},
                        Case{"differentiate(Ch1, 101)", 50, 0.26}}) {
    const std::vector<float> out = Testing::EvaluateSamples(withGaps, c.formula);
    const std::vector<float> expected = Testing::EvaluateSamples(whole, c.formula);
    ASSERT_EQ(out.size(), line.size());
    const auto nearALongGap = [&](std::size_t tick) {
      for (const auto& [begin, end] : gaps) {
        const bool edgeOfTheData = begin == 0 || end == int(line.size());
        if ((end - begin > 2 * c.reach || edgeOfTheData) && int(tick) >= begin - c.reach && int(tick) < end + c.reach)
          return true;
      }
      return false;
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (InGaps(i, gaps)) {
        ASSERT_TRUE(std::isnan(out[i])) << c.formula << " at " << i;
      } else if (nearALongGap(i)) {
        ASSERT_NEAR(out[i], expected[i], c.nearAGap)
            << c.formula << " at " << i;
      } else {
        ASSERT_NEAR(out[i], expected[i], 1e-4) << c.formula << " at " << i;
      }
    }
  }
}

TEST_F(GapStages, BlocksReadTheSameInAnyOrder) {
  std::vector<float> noise;
  for (int i = 0; i < 20000; ++i) noise.push_back(float(std::sin(i * 0.37) + std::sin(i * 0.011)));
  const std::vector<std::pair<int, int>> gaps = {{4090, 4102}, {8100, 8300}, {12287, 12289}};
  const Recording recording = MakeRecording(kGapRate, {WithGaps(noise, gaps)});
  const std::string formula = "resample(lowpass(Ch1, 40), 1, 1, 1, 81, 0, 2)";
  const std::vector<float> forward = Testing::EvaluateSamples(recording, formula);
  const EventEnumeratorRegistry registry;
  ComputedChannels channels(recording, registry);
  const ChannelValue backward = channels.Evaluate(formula);
  std::vector<float> values(forward.size());
  for (int64_t start = int64_t(values.size()) - 1000; start > -1000; start -= 1000) {
    const int64_t from = std::max<int64_t>(start, 0);
    backward.samples->Read(0, from, std::span(values).subspan(std::size_t(from), std::size_t(start + 1000 - from)));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(values[i] == forward[i] || (std::isnan(values[i]) && std::isnan(forward[i]))) << i;
  }
}

TEST_F(GapStages, APeakDetectorFindsNothingInAGapAndEndsAnExcursionAtOne) {
  PeakDetector detector({1.0, 0.3, 0});
  EventRecords events;
  const std::vector<float> values{0, 5, 6, kGapSample, kGapSample, 7, 3, 0, kGapSample, 0};
  detector.Feed(0, values, events);
  detector.Finish(events);
  ASSERT_EQ(events.Count(), 2u);
  EXPECT_EQ(events.Tick(0), 2);
  EXPECT_EQ(events.Tick(1), 5);
}

TEST_F(GapStages, TheChannelCommandLeavesAGapsCellsEmpty) {
  const auto path = Write("gap.csv", "time_s,ECG_mV\n0,1\n0.01,nan\n0.02,3\n");
  std::FILE* out = std::tmpfile();
  ASSERT_EQ(RunChannelCommand({path.string(), "Ch1 * 2"}, out, stderr), 0);
  std::rewind(out);
  char text[256] = {};
  text[std::fread(text, 1, sizeof text - 1, out)] = '\0';
  std::fclose(out);
  EXPECT_STREQ(text, "time_s,value\n0.000000,2\n0.010000,\n0.020000,6\n");
}

}  // namespace
}  // namespace PendrelHost
