// Which rhythms the beat peak selector can predict the next interval from: a steady one, one
// that alternates or repeats a pattern of three, and one interrupted now and then by an
// ectopic beat; and which it cannot: fibrillation's, drawn afresh each time.
#include "host/channels/recent_intervals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/recording/seeded_random.h"

namespace PendrelHost {
namespace {

struct RhythmCase {
  std::string name;
  std::vector<int64_t> intervals;  // ticks, oldest first, repeated as far as needed
  bool irregular;
};

// The intervals of `pattern`, repeated, each swaying a little as sinus rhythm does.
std::vector<int64_t> Repeated(const std::vector<int64_t>& pattern, int count, uint64_t seed) {
  SeededRandom random(seed);
  std::vector<int64_t> intervals;
  for (int i = 0; i < count; ++i) {
    const double sway = 1.0 + 0.02 * random.Normal();
    intervals.push_back(int64_t(double(pattern[std::size_t(i) % pattern.size()]) * sway));
  }
  return intervals;
}

// Intervals drawn afresh around their mean with a spread of a quarter of it.
std::vector<int64_t> Fibrillating(int count, uint64_t seed) {
  SeededRandom random(seed);
  std::vector<int64_t> intervals;
  for (int i = 0; i < count; ++i) intervals.push_back(int64_t(700.0 * (1.0 + 0.25 * random.Normal())));
  return intervals;
}

// Whether the intervals seem irregular after each is added, from the fifth on.
std::vector<bool> Verdicts(const std::vector<int64_t>& intervals, int64_t start) {
  RecentIntervals rhythm;
  int64_t tick = start;
  rhythm.Add(tick);
  std::vector<bool> verdicts;
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    tick += intervals[i];
    rhythm.Add(tick);
    if (i >= 4) verdicts.push_back(rhythm.Irregular());
  }
  return verdicts;
}

TEST(RecentIntervals, TellsFibrillationFromAlternationPatternsAndEctopicBeats) {
  // A premature beat at 60 % of the interval and its compensatory pause, every seventh beat.
  std::vector<int64_t> ectopic = {1000, 1000, 1000, 1000, 1000, 600, 1400};
  const RhythmCase cases[] = {
      {"steady", Repeated({800}, 30, 1), false},
      {"bigeminy", Repeated({600, 1400}, 30, 2), false},
      {"trigeminy", Repeated({1000, 600, 1400}, 30, 3), false},
      {"an ectopic beat every seventh", Repeated(ectopic, 35, 4), false},
      {"fibrillation", Fibrillating(60, 5), true},
  };
  for (const RhythmCase& c : cases) {
    for (const int64_t start : {0L, 123456789L}) {
      SCOPED_TRACE(c.name + " from tick " + std::to_string(start));
      const std::vector<bool> verdicts = Verdicts(c.intervals, start);
      const auto agree = std::count(verdicts.begin(), verdicts.end(), c.irregular);
      // Fibrillation can draw a few similar intervals in a row; a rhythm never seems irregular.
      if (c.irregular) {
        EXPECT_GE(double(agree), 0.75 * double(verdicts.size()));
      } else {
        EXPECT_EQ(agree, std::ptrdiff_t(verdicts.size()));
      }
    }
  }
}

TEST(RecentIntervals, KnowsNothingBeforeEnoughIntervals) {
  RecentIntervals rhythm;
  for (const int64_t tick : {0, 300, 1500, 1600}) {
    rhythm.Add(tick);
    EXPECT_FALSE(rhythm.Irregular());
  }
  EXPECT_TRUE(rhythm.Median());
}

}  // namespace
}  // namespace PendrelHost
