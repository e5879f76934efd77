// The engine's account of the beats it read: each beat found counted once, as entered or left
// out by why (the unclassified by what they lack), the range of the beats the classifier read
// (never widened by an unclassified one), and the lines that tell it, in every record of the
// region.
#include "analysis/engine/beats_left_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/settings/change_flags.h"
#include "analysis/tests/beat_list_source.h"

namespace {

using Rhyth::FiducialEvent;

constexpr double kNone = NAN;

// One beat of each standing, at 1 s steps from `start` ms: the RR and form factor of those the
// classifier reads run from 0.5 to 1.4 s and 0.9 to 1.8; the unclassified ones lie outside
// both ranges, so that counting them would widen the range.
std::vector<FiducialEvent> OneOfEach(LONG start) {
  const auto beat = [&](int i, double rr, double delta, DWORD flags, double ff) {
    return RhythTest::MakeBeat(start + 1000 * i, rr, delta, flags, ff);
  };
  const DWORD unclassified = Rhyth::kBeatUnclassified;
  return {
      beat(0, kNone, kNone, unclassified, 3.0),  // the first of a run: no RR before it
      beat(1, 0.2, kNone, unclassified, 3.0),    // an RR but no change of RR before it
      beat(2, 1.0, 0.0, Rhyth::kBeatAdmitted, 1.2),
      beat(3, 0.5, -0.5, Rhyth::kBeatRROutsideLimits, 1.2),
      beat(4, 1.0, 0.5, Rhyth::kBeatFFOutsideLimits, 1.8),
      beat(5, 1.3, 0.3, Rhyth::kBeatRROutsideLimits | Rhyth::kBeatFFOutsideLimits, 1.7),
      beat(6, 1.0, -0.3, 0, 0.9),                     // normal, after an ectopic beat
      beat(7, 2.5, 0.1, unclassified, kNone),         // no form factor
      beat(8, 1.4, 0.4, Rhyth::kBeatRROutsideLimits | Rhyth::kBeatAdmitted, 1.3),  // kept
  };
}

Rhyth::BeatUsage UsageOf(const std::vector<std::vector<FiducialEvent>>& records) {
  auto source = RhythTest::BeatListSource::Create();
  for (const auto& events : records) source->AddRecord(events);
  auto* settings = new Rhyth::Settings;
  settings->AddRef();
  settings->analysis.region = {0, 0, kRecordEndOffset, LONG(records.size() - 1)};
  Rhyth::AnalysisEngine engine;
  engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings, RhythTest::kBeatChannel);
  settings->Release();
  EXPECT_EQ(engine.Usage().found, engine.FoundCount());
  EXPECT_EQ(engine.Usage().entered, engine.RRIntervals().GetCount());
  return engine.Usage();
}

const Rhyth::WaysToKeepBeats kWays = {"widen them", "call them all normal"};

TEST(BeatsLeftOut, EachBeatIsCountedOnceByWhyAndTheLinesSayIt) {
  const struct Case {
    const char* name;
    std::vector<std::vector<FiducialEvent>> records;
    std::vector<std::string> lines;
  } cases[] = {
      {"one record",
       {OneOfEach(0)},
       {"2 of the 9 beats found entered the analysis; the classifier's limits (RR Interval "
        "800-1200 ms, Complexity 1-1.5) left out 7: 1 ectopic by their RR interval, 1 ectopic "
        "by their form factor, 1 ectopic by both, 1 unused (after an ectopic beat), 1 "
        "unclassified (no RR interval before it), 1 unclassified (an RR interval but no change "
        "of RR before it), 1 unclassified (no form factor)",
        "the beats found have RR intervals of 500 to 1400 ms and form factors of 0.9 to 1.8. To "
        "keep them, widen them, or call them all normal"}},
      {"two records, the second far in",
       {OneOfEach(0), OneOfEach(3600000)},
       {"4 of the 18 beats found entered the analysis; the classifier's limits (RR Interval "
        "800-1200 ms, Complexity 1-1.5) left out 14: 2 ectopic by their RR interval, 2 ectopic "
        "by their form factor, 2 ectopic by both, 2 unused (after an ectopic beat), 2 "
        "unclassified (no RR interval before them), 2 unclassified (an RR interval but no "
        "change of RR before them), 2 unclassified (no form factor)",
        "the beats found have RR intervals of 500 to 1400 ms and form factors of 0.9 to 1.8. To "
        "keep them, widen them, or call them all normal"}},
      // Beats the classifier could not read are no beats its limits left out.
      {"none left out by the limits",
       {{OneOfEach(0)[0], OneOfEach(0)[1], OneOfEach(0)[2]}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rhyth::BeatUsage usage = UsageOf(c.records);
    EXPECT_EQ(Rhyth::LeftOutLines(usage, Rhyth::ClassifierLimits(), kWays), c.lines);
  }
}

// The range of the beats found is told with each end rounded outward, so that typed back as
// limits it holds every beat the classifier gave a class, the second of a run too (whose class
// decides whether the third's change of RR is used): intervals of whole samples at 360 Hz and
// form factors of many digits, slow and fast, early in a record and an hour in. A range whose
// ends have four digits or fewer is told as it is.
TEST(BeatsLeftOut, TheRangeOfTheBeatsFoundIsToldRoundedOutward) {
  const struct {
    LONG start;                   // ms
    double least, most;      // s
    double leastFF, mostFF;  // form factors
    const char* range;       // as told
  } cases[] = {
      {0, 235.0 / 360, 358.0 / 360, 1.1861234567, 1.2218712345,
       "RR intervals of 652.7 to 994.5 ms and form factors of 1.186 to 1.222"},
      {3600000, 170.0 / 360, 340.0 / 360, 0.2095712345678, 2.1871912345,
       "RR intervals of 472.2 to 944.5 ms and form factors of 0.2095 to 2.188"},
      {0, 0.101, 0.12345678901, 1.0, 1.5,
       "RR intervals of 101 to 123.5 ms and form factors of 1 to 1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const DWORD outside = Rhyth::kBeatRROutsideLimits;
    const auto beat = [&](int i, double rr, double delta, DWORD flags, double ff) {
      return RhythTest::MakeBeat(c.start + 1000 * i, rr, delta, flags, ff);
    };
    const std::vector<FiducialEvent> beats = {
        beat(0, kNone, kNone, Rhyth::kBeatUnclassified, 1.2),
        beat(1, c.least, kNone, outside, c.leastFF),
        beat(2, c.most, c.most - c.least, outside, c.mostFF),
        beat(3, c.most, 0.0, outside, c.mostFF),
    };
    const std::vector<std::string> lines =
        Rhyth::LeftOutLines(UsageOf({beats}), Rhyth::ClassifierLimits(), kWays);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "the beats found have " + std::string(c.range) +
                            ". To keep them, widen them, or call them all normal");
  }
}

TEST(BeatsLeftOut, WithoutABeatReadTheRangeIsNoneAndNoIntervalIsSaidWithTheBeatsFound) {
  const FiducialEvent first = OneOfEach(0)[0];
  const Rhyth::BeatUsage one = UsageOf({{first}});
  EXPECT_EQ(one.found, 1u);
  EXPECT_EQ(one.unclassified, 1u);
  EXPECT_TRUE(std::isnan(one.rrLeast) && std::isnan(one.ffMost));
  EXPECT_EQ(Rhyth::NoIntervalText(one),
            "no interval entered the analysis (1 beat found), so it has no measurements");
  EXPECT_EQ(Rhyth::NoIntervalText(UsageOf({{first}, {first}})),
            "no interval entered the analysis (2 beats found), so it has no measurements");
}

}  // namespace

// Widened limits are told to four significant digits rounded outward: what the limits told hold
// is never less than what the limits hold, and a limit on the four digits' grid stays as it is;
// so are the limits given, as standard error and the classifier plot's labels tell them.
TEST(BeatsLeftOut, WidenedLimitsAreToldToFourDigitsRoundedOutward) {
  const struct {
    Rhyth::ClassifierLimits limits;  // s and form factors
    const char* told;
  } cases[] = {
      {{0.603055556, 1.04416667, 1.12530634, 1.28295621},
       "RR Interval 603-1045 ms, Complexity 1.125-1.283"},
      {{0.8, 1.2, 1.0, 1.5}, "RR Interval 800-1200 ms, Complexity 1-1.5"},
      {{0.09999, 9.9991, 0.00123456, 99.99001},
       "RR Interval 99.99-10000 ms, Complexity 0.001234-100"},
      {{0.0, 0.6001, 0.0, 2.0}, "RR Interval 0-600.1 ms, Complexity 0-2"},
      {{0.65275, 0.99451, 1.05, 1.2555}, "RR Interval 652.7-994.6 ms, Complexity 1.05-1.256"},
      // A hair inside a round limit is told a step outside it.
      {{std::nextafter(0.8, 0.0), std::nextafter(1.2, 2.0), std::nextafter(1.0, 0.0),
        std::nextafter(1.5, 2.0)},
       "RR Interval 799.9-1201 ms, Complexity 0.9999-1.501"},
      {{12.3456, 60.0, 0.5, 10.0}, "RR Interval 12340-60000 ms, Complexity 0.5-10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rhyth::ClassifierLimitsText(c.limits), c.told);
  }
}
