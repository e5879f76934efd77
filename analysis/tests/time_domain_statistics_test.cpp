/*
 * Tests the time-domain figures of a run of RR intervals: the exact median, the test of a change
 * against a threshold, histograms built from a whole series or one value at a time, and
 * TimeDomainStatistics itself. Series builds the three parallel arrays that FullPass reads: the
 * intervals, each one's change from the previous, and the rates as inverse intervals in per
 * second. Most tests fill one object through FullPass and another through AddBeat, then require
 * that both give the same counts, sums and histograms, and NaN for the same figures. The flags
 * passed to FullPass choose which parts it redoes.
 */
#include "analysis/engine/time_domain_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <random>
#include <vector>

#include "analysis/settings/change_flags.h"

namespace {

using Rhyth::TimeDomainStatistics;

// The flag that makes FullPass compute all the time-domain parts these tests read.
constexpr DWORD kAllTimeDomain = Rhyth::kTimeDomainPass;

// Copies the bin counts into a std::vector so that EXPECT_EQ can compare them and print them.
std::vector<double> Counts(const Rhyth::Histogram& h) { return {h.counts.begin(), h.counts.end()}; }

struct Series {
  std::vector<double> rr, delta, rate;
  // The first interval has no previous one, so it takes firstDelta as its change. With the default
  // of 0 it enters as a real change of zero unless a caller overwrites it with NaN. For example,
  // {0.8, 0.9} gives changes {0, 0.1} and rates {1.25, 1.111}.
  explicit Series(std::vector<double> values, double firstDelta = 0) : rr(std::move(values)) {
    for (std::size_t i = 0; i < rr.size(); ++i) {
      delta.push_back(i ? rr[i] - rr[i - 1] : firstDelta);
      rate.push_back(1 / rr[i]);
    }
  }
  // A default-constructed AnalysisParams means the default bin widths and threshold.
  void FullPass(TimeDomainStatistics& s, const Rhyth::AnalysisParams& settings = {}) const {
    s.FullPass(kAllTimeDomain, rr.data(), delta.data(), rate.data(), DWORD(rr.size()), settings);
  }
};

TEST(ExactMedian, MiddleValueOrMeanOfTheTwoMiddleValues) {
  const struct {
    std::vector<double> values;
    double median;
  } cases[] = {
      {{0.8, 0.9, 1.0, 1.1}, 0.95},
      {{0.8, 1.0, 0.9}, 0.9},
      {{1.1, 0.7}, 0.9},
      {{0.7}, 0.7},
      {{}, 0.0},
  };
  // Even counts take the mean of the two middle values (0.9 and 1.0 give 0.95). Unsorted input is
  // ordered first, and an empty series gives 0.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Rhyth::ExactMedian(c.values.data(), DWORD(c.values.size())), c.median);
  }
}

// The magnitude must be strictly above the threshold, and NaN never counts.
TEST(ExceedsThreshold, AChangeOfExactlyTheThresholdIsNotCounted) {
  EXPECT_FALSE(Rhyth::ExceedsThreshold(0.05, 0.05));
  EXPECT_FALSE(Rhyth::ExceedsThreshold(-0.05, 0.05));
  EXPECT_TRUE(Rhyth::ExceedsThreshold(0.0500001, 0.05));
  EXPECT_TRUE(Rhyth::ExceedsThreshold(-0.0500001, 0.05));
  EXPECT_FALSE(Rhyth::ExceedsThreshold(0.0499999, 0.05));
  EXPECT_FALSE(Rhyth::ExceedsThreshold(NAN, 0.05));
}

// 18 ticks at 360 Hz is 0.05 s, but the difference of two doubles can land just above it.
// ExceedsThreshold must still not count it, while 19 ticks (0.0528 s) must count.
TEST(ExceedsThreshold, EighteenTicksAt360HzIsNeverCountedWhicheverWayTheSubtractionRounds) {
  int roundedAbove = 0;
  for (int ticks = 150; ticks < 600; ++ticks) {
    const double rr = ticks / 360.0;
    const double equal = (ticks + 18) / 360.0 - rr;
    roundedAbove += equal > 0.05;
    EXPECT_FALSE(Rhyth::ExceedsThreshold(equal, 0.05)) << ticks;
    EXPECT_FALSE(Rhyth::ExceedsThreshold(rr - (ticks + 18) / 360.0, 0.05)) << ticks;
    EXPECT_TRUE(Rhyth::ExceedsThreshold((ticks + 19) / 360.0 - rr, 0.05)) << ticks;
  }
  // Keeps the test from passing trivially: at least one of the 450 subtractions has to actually
  // land above 0.05.
  EXPECT_GT(roundedAbove, 0) << "the table must hold changes that round above the threshold";
}

TEST(Histogram, BinsStartAtTheLowestValueAndEndAtTheHighest) {
  const Series s({0.801, 0.829});
  TimeDomainStatistics stats;
  s.FullPass(stats);
  // The origin is the index of the lowest bin in widths of 0.01: 0.801 falls in bin 80 and 0.829
  // in bin 82, so there are three bins with the middle one empty.
  EXPECT_EQ(stats.rrHistogram.origin, 80);
  EXPECT_EQ(stats.rrHistogram.binWidth, 0.01);
  EXPECT_EQ(Counts(stats.rrHistogram), (std::vector<double>{1, 0, 1}));
  // The changes 0 and 0.028 fall in bins 0 and 2.
  EXPECT_EQ(stats.deltaHistogram.origin, 0);
  EXPECT_EQ(Counts(stats.deltaHistogram), (std::vector<double>{1, 0, 1}));
}

// The values span -0.3 to 0.3, so Add must move the origin down and grow the bins as lower values
// arrive, and still end equal to one Build.
TEST(Histogram, AddingOneValueAtATimeGivesTheHistogramOfTheWholeSeries) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-0.3, 0.3);
  std::vector<double> values;
  Rhyth::Histogram added;
  added.binWidth = 0.01;
  for (int i = 0; i < 300; ++i) {
    values.push_back(value(random));
    added.Add(values.back());
  }
  Rhyth::Histogram built;
  built.Build(values.data(), DWORD(values.size()), 0.01);
  EXPECT_EQ(added.origin, built.origin);
  EXPECT_EQ(Counts(added), Counts(built));
}

// NaN and the infinities have no bin, so the origin comes from the finite values alone.
TEST(Histogram, ValuesWithoutABinAreLeftOutAndAWidthOfZeroHasNoBins) {
  const double values[] = {0.8, NAN, INFINITY, 0.82};
  Rhyth::Histogram h;
  h.Build(values, 4, 0.01);
  EXPECT_EQ(h.origin, 80);
  EXPECT_EQ(Counts(h), (std::vector<double>{1, 0, 1}));
  h.Add(NAN);
  h.Add(-INFINITY);
  EXPECT_EQ(Counts(h), (std::vector<double>{1, 0, 1}));
  // A rebuild at a width of 0 must not leave counts binned at the old width.
  h.Build(values, 4, 0.0);
  EXPECT_EQ(h.counts.GetCount(), 0u);
  EXPECT_EQ(h.Median(4), 0.0);
}

TEST(Histogram, MedianInterpolatesWithinItsBin) {
  Rhyth::Histogram h;
  h.binWidth = 0.01;
  for (double x : {0.805, 0.815, 0.815, 0.835}) h.Add(x);
  // Half of 4 is reached in bin 81 (cumulative 1 then 3): 0.81 + (2 - 1)/2·0.01.
  EXPECT_DOUBLE_EQ(h.Median(4), 0.815);
  // A histogram with no bins has a median of 0, not NaN.
  EXPECT_EQ(Rhyth::Histogram{}.Median(4), 0.0);
}

// The automatic width is 3.5·SD/∛n. One interval has no spread to size bins from, so the width
// stays 0 and nothing is binned.
TEST(TimeDomainStatistics, AutomaticBinWidthWithOneIntervalBuildsNoHistogram) {
  Rhyth::AnalysisParams settings;
  settings.automaticBinWidth = 1;
  TimeDomainStatistics one;
  Series({0.8}).FullPass(one, settings);
  EXPECT_EQ(one.rrHistogram.binWidth, 0.0);
  EXPECT_EQ(one.deltaHistogram.binWidth, 0.0);
  EXPECT_EQ(one.rrHistogram.counts.GetCount(), 0u);

  const Series many({0.8, 0.9, 0.85, 0.95, 0.7, 1.0, 0.8, 0.9});
  TimeDomainStatistics s;
  many.FullPass(s, settings);
  EXPECT_DOUBLE_EQ(s.rrHistogram.binWidth, 3.5 * s.SDRR() / std::cbrt(8.0));
  EXPECT_DOUBLE_EQ(s.deltaHistogram.binWidth, 3.5 * s.SDSD() / std::cbrt(8.0));
}

TEST(TimeDomainStatistics, AConstantSeriesHasNoSpreadRatherThanNaN) {
  TimeDomainStatistics s;
  // 1000 equal intervals with changes of 0. Every spread has to come out exactly 0, and the median
  // has to be the interval itself.
  Series(std::vector<double>(1000, 0.8), 0.0).FullPass(s);
  EXPECT_EQ(s.rr.squaredDeviations, 0.0);
  EXPECT_EQ(s.SDRR(), 0.0);
  EXPECT_EQ(s.SDRate(), 0.0);
  EXPECT_EQ(s.SDSD(), 0.0);
  EXPECT_EQ(s.SD2(), 0.0);
  EXPECT_EQ(s.medianRR, 0.8);
}

// Intervals alternating between a and b, and their changes (none before the first), as a run of
// bigeminy gives them: the points of the Poincaré plot are (a, b) and (b, a), which lie on one
// line across the line of identity.
Series Alternating(double a, double b, int n) {
  std::vector<double> rr;
  for (int i = 0; i < n; ++i) rr.push_back(i % 2 ? b : a);
  Series series(rr);
  // Unlike the Series default of 0, the first interval here has no change at all, so n intervals
  // give n − 1 changes.
  series.delta[0] = NAN;
  return series;
}

// SD2 is the spread of the points along the line of identity, from the points alone: none for a
// run of bigeminy, whatever its length and however the sums of all intervals would round.
TEST(TimeDomainStatistics, SD2OfAlternatingIntervalsIsNoSpreadForEveryCount) {
  // The pairs range from close values to a ratio near 18, and the counts are odd and even, so that
  // the result does not depend on the sums cancelling neatly.
  for (auto [a, b] : {std::pair{0.6, 1.1}, {0.55, 1.2}, {0.813, 0.827}, {1.32, 1.322},
                      {0.107, 1.9011}}) {
    for (int n : {3, 4, 5, 6, 7, 10, 24, 60, 61, 202, 1000, 1001}) {
      const Series series = Alternating(a, b, n);
      TimeDomainStatistics whole, added;
      series.FullPass(whole);
      for (int i = 0; i < n; ++i) added.AddBeat(series.rr[i], series.delta[i], series.rate[i]);
      for (const TimeDomainStatistics* s : {&whole, &added}) {
        SCOPED_TRACE(testing::Message() << a << "/" << b << " x" << n
                                        << (s == &whole ? " whole" : " beat by beat"));
        ASSERT_EQ(s->changeCount, DWORD(n - 1));
        // Below 1e-9 rather than exactly 0, which leaves room for rounding.
        EXPECT_LT(s->SD2(), 1e-9);
        // All the spread is across the line.
        EXPECT_GT(s->SD1(), 0.5 * std::fabs(b - a));
      }
    }
  }
}

// A figure without the data it needs is undefined: the means and the median need an interval,
// the spreads of intervals two, RMSSD and pRRx a pair of intervals (a change of RR), and the
// spreads of pairs two.
TEST(TimeDomainStatistics, TooFewIntervalsOrPairsGiveUndefinedFigures) {
  const struct {
    const char* name;
    Series series;
    std::vector<const char*> undefined;
  } cases[] = {
      {"none", Series({}),
       {"MeanRR", "MedianRR", "SDRR", "CVRR", "MeanRate", "SDRate", "SDSD", "RMSSD", "PRRx",
        "SD1", "SD2"}},
      {"one interval with its change", Series({0.8}, 0.03),
       {"SDRR", "CVRR", "SDRate", "SDSD", "SD1", "SD2"}},
      {"two intervals, one change", Alternating(0.8, 0.9, 2), {"SDSD", "SD1", "SD2"}},
      {"three intervals, two changes", Alternating(0.8, 0.9, 3), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimeDomainStatistics whole, added;
    c.series.FullPass(whole);
    for (std::size_t i = 0; i < c.series.rr.size(); ++i) {
      added.AddBeat(c.series.rr[i], c.series.delta[i], c.series.rate[i]);
    }
    for (const TimeDomainStatistics* s : {&whole, &added}) {
      const std::pair<const char*, double> figures[] = {
          {"MeanRR", s->MeanRR()}, {"MedianRR", s->MedianRR()}, {"SDRR", s->SDRR()},
          {"CVRR", s->CVRR()},     {"MeanRate", s->MeanRate()}, {"SDRate", s->SDRate()},
          {"SDSD", s->SDSD()},     {"RMSSD", s->RMSSD()},       {"PRRx", s->PRRx()},
          {"SD1", s->SD1()},       {"SD2", s->SD2()}};
      for (const auto& [name, value] : figures) {
        // A figure is expected to be undefined exactly when its name is in the case's list.
        const bool undefined = std::find_if(c.undefined.begin(), c.undefined.end(), [&](auto n) {
                                 return std::string(n) == name;
                               }) != c.undefined.end();
        EXPECT_EQ(std::isnan(value), undefined) << name << " = " << value;
      }
    }
  }
  // One interval with a change of 0.03: RMSSD is √(0.03²) = 0.03, and the mean rate of 1.25 per
  // second reads as 75 per minute.
  TimeDomainStatistics one;
  Series({0.8}, 0.03).FullPass(one);
  EXPECT_DOUBLE_EQ(one.MeanRR(), 0.8);
  EXPECT_DOUBLE_EQ(one.RMSSD(), 0.03);
  EXPECT_DOUBLE_EQ(one.MeanRate(), 75.0);
}

TEST(TimeDomainStatistics, BeatByBeatAgreesWithTheWholeSeries) {
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 0.04);
  std::vector<double> rr;
  // 500 intervals around 0.85 s with a spread of 0.04 s, from a fixed seed so that every run is
  // the same.
  for (int i = 0; i < 500; ++i) rr.push_back(0.85 + noise(random));
  const Series series(rr);
  TimeDomainStatistics whole;
  series.FullPass(whole);

  TimeDomainStatistics added;
  // AddBeat takes no settings, so the bin widths and threshold are set by hand. The counts can
  // only match FullPass's if these equal what it takes from the default settings.
  added.rrHistogram.binWidth = added.deltaHistogram.binWidth = 0.01;
  added.threshold = 0.05;
  for (std::size_t i = 0; i < rr.size(); ++i) {
    added.AddBeat(series.rr[i], series.delta[i], series.rate[i]);
  }
  EXPECT_EQ(added.intervalCount, whole.intervalCount);
  EXPECT_EQ(added.largeDifferenceCount, whole.largeDifferenceCount);
  for (auto [a, w] : {std::pair{added.rr, whole.rr}, {added.delta, whole.delta},
                      {added.rate, whole.rate}}) {
    // The tolerances are relative because the two paths may round their sums differently.
    EXPECT_NEAR(a.sum, w.sum, 1e-12 * std::fabs(w.sum) + 1e-15);
    EXPECT_NEAR(a.sumOfSquares, w.sumOfSquares, 1e-12 * w.sumOfSquares);
    EXPECT_NEAR(a.squaredDeviations, w.squaredDeviations, 1e-10 * w.squaredDeviations);
  }
  EXPECT_EQ(Counts(added.rrHistogram), Counts(whole.rrHistogram));
  EXPECT_EQ(Counts(added.deltaHistogram), Counts(whole.deltaHistogram));
  // Online the median is read from the histogram: within one bin of the exact one.
  EXPECT_NEAR(added.medianRR, whole.medianRR, 0.01);
}

TEST(TimeDomainStatistics, AFirstBeatWithoutAChangeOfRRCountsForRRAndRateOnly) {
  TimeDomainStatistics s;
  s.rrHistogram.binWidth = s.deltaHistogram.binWidth = 0.01;
  s.threshold = 0.05;
  s.AddBeat(0.8, NAN, 1.25);
  s.AddBeat(0.9, 0.1, 1 / 0.9);
  EXPECT_EQ(s.intervalCount, 2u);
  EXPECT_EQ(s.changeCount, 1u);
  EXPECT_EQ(s.rr.count, 2u);
  EXPECT_EQ(s.rate.count, 2u);
  EXPECT_EQ(s.delta.count, 1u);
  // The one change, 0.1, exceeds the 0.05 threshold.
  EXPECT_EQ(s.largeDifferenceCount, 1u);
  EXPECT_DOUBLE_EQ(s.delta.sum, 0.1);
  // One change of RR has no spread.
  EXPECT_EQ(s.delta.squaredDeviations, 0.0);
  // The single change of 0.1 has a bin of its own, holding a count of 1.
  EXPECT_DOUBLE_EQ(s.deltaHistogram.counts[0], 1.0);
  EXPECT_EQ(s.deltaHistogram.counts.GetCount(), 1u);
}

// An interval whose previous one is not in the series has no change of RR: the beat-to-beat
// figures are over the changes there are.
TEST(TimeDomainStatistics, BeatToBeatFiguresAreOverTheChangesThereAre) {
  const double rr[] = {0.8, 0.9, 0.85, 0.87};
  const double delta[] = {NAN, 0.1, NAN, 0.02};
  const double rate[] = {1.25, 1 / 0.9, 1 / 0.85, 1 / 0.87};
  TimeDomainStatistics s;
  // Changes 0.1 and 0.02 have a mean of 0.06 and deviations of ±0.04. SDSD divides their squares
  // by 2 − 1, and RMSSD averages 0.01 and 0.0004 over 2. One change in two exceeds 0.05, so pRRx
  // is 50 %.
  s.FullPass(kAllTimeDomain, rr, delta, rate, 4, {});
  EXPECT_EQ(s.intervalCount, 4u);
  EXPECT_EQ(s.changeCount, 2u);
  EXPECT_EQ(s.delta.count, 2u);
  EXPECT_DOUBLE_EQ(s.delta.sum, 0.12);
  EXPECT_DOUBLE_EQ(s.delta.squaredDeviations, 2 * 0.04 * 0.04);
  EXPECT_EQ(s.largeDifferenceCount, 1u);
  EXPECT_DOUBLE_EQ(s.RMSSD(), std::sqrt((0.01 + 0.0004) / 2));
  EXPECT_DOUBLE_EQ(s.SDSD(), std::sqrt(2 * 0.04 * 0.04 / 1));
  EXPECT_DOUBLE_EQ(s.SD1(), std::sqrt(0.5) * s.SDSD());
  EXPECT_DOUBLE_EQ(s.PRRx(), 50.0);
  double binned = 0;
  for (double c : s.deltaHistogram.counts) binned += c;
  EXPECT_EQ(binned, 2.0);
}

TEST(TimeDomainStatistics, NaNChangesInTheStoredSeriesAreLeftOutOfEveryPass) {
  const double rr[] = {0.8, 0.9, 0.85};
  const double delta[] = {NAN, 0.1, -0.05};
  const double rate[] = {1.25, 1 / 0.9, 1 / 0.85};
  TimeDomainStatistics s;
  // Changes 0.1 and −0.05 have a mean of 0.025 and deviations of ±0.075. Only 0.1 counts as large,
  // because |−0.05| equals the threshold.
  s.FullPass(kAllTimeDomain, rr, delta, rate, 3, {});
  EXPECT_EQ(s.delta.count, 2u);
  EXPECT_DOUBLE_EQ(s.delta.sum, 0.05);
  EXPECT_DOUBLE_EQ(s.delta.squaredDeviations, 2 * 0.075 * 0.075);
  EXPECT_EQ(s.largeDifferenceCount, 1u);
  double binned = 0;
  for (double c : s.deltaHistogram.counts) binned += c;
  EXPECT_EQ(binned, 2.0);
}

TEST(TimeDomainStatistics, OnlyTheFlaggedPartsAreRedone) {
  const Series series({0.8, 0.9, 0.85, 0.95});
  TimeDomainStatistics s;
  // FullPass treats this mask as asking for no part: it returns false and counts nothing.
  EXPECT_FALSE(s.FullPass(0xFF00FFFF, series.rr.data(), series.delta.data(), series.rate.data(),
                          4, {}));
  EXPECT_EQ(s.intervalCount, 0u);
  // kChangePrrx redoes the median (0.875, the mean of 0.85 and 0.9) and the large changes (0.1
  // twice). The sums and the histogram stay untouched.
  EXPECT_TRUE(s.FullPass(Rhyth::kChangePrrx, series.rr.data(), series.delta.data(),
                         series.rate.data(), 4, {}));
  EXPECT_EQ(s.intervalCount, 4u);
  EXPECT_DOUBLE_EQ(s.medianRR, 0.875);
  EXPECT_EQ(s.largeDifferenceCount, 2u);
  EXPECT_EQ(s.rr.sum, 0.0);
  EXPECT_EQ(s.rrHistogram.counts.GetCount(), 0u);
}

}  // namespace
