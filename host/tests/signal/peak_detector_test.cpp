// cmpeakdet: one event per excursion, at its maximum; the minimum period and the hysteresis.
#include <gtest/gtest.h>

#include <limits>

#include "host/channels/peak_detector.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

struct Bump {
  int64_t tick;
  float height;
};

// Triangular bumps five ticks wide on a zero line.
std::vector<float> Bumps(std::size_t length, std::initializer_list<Bump> bumps) {
  std::vector<float> x(length, 0.0f);
  for (const Bump& b : bumps) {
    for (int64_t k = -2; k <= 2; ++k) x[b.tick + k] = b.height * (1.0f - 0.3f * static_cast<float>(std::abs(k)));
  }
  return x;
}

std::vector<int64_t> Detect(const std::vector<float>& x, double height, double hysteresis, int64_t period) {
  PeakDetector detector({height, hysteresis, period});
  EventRecords events;
  detector.Feed(0, x, events);
  detector.Finish(events);
  std::vector<int64_t> ticks;
  for (std::size_t i = 0; i < events.Count(); ++i) ticks.push_back(events.Tick(i));
  return ticks;
}

TEST(PeakDetector, MinimumPeriodKeepsTheHigherOfTwoClosePeaks) {
  struct Case {
    const char* what;
    std::vector<float> x;
    int64_t period;
    std::vector<int64_t> expected;
  };
  const Case cases[] = {
      {"apart", Bumps(200, {{20, 5}, {60, 4}, {100, 6}}), 30, {20, 60, 100}},
      {"second higher", Bumps(200, {{20, 5}, {40, 6}}), 30, {40}},
      {"first higher", Bumps(200, {{20, 6}, {40, 5}}), 30, {20}},
      {"chain", Bumps(200, {{20, 5}, {40, 6}, {60, 7}, {100, 4}}), 30, {60, 100}},
      {"exactly the period", Bumps(200, {{20, 5}, {50, 4}}), 30, {20, 50}},
      {"no period", Bumps(200, {{20, 5}, {30, 4}}), 0, {20, 30}},
      {"at the end", Bumps(100, {{97, 5}}), 30, {97}},
  };
  for (const Case& c : cases) EXPECT_EQ(Detect(c.x, 3.0, 0.3, c.period), c.expected) << c.what;
}

TEST(PeakDetector, ThePeaksThatLoseToAHigherOneAreItsRivals) {
  PeakDetector detector({3.0, 0.3, 30});
  EventRecords events;
  const std::vector<float> x = Bumps(200, {{20, 5}, {40, 6}, {60, 4}, {100, 4}});
  detector.Feed(0, x, events);
  detector.Finish(events);
  std::vector<int64_t> rivals;
  for (const EventRecord& rival : detector.TakeRivals()) rivals.push_back(rival.tick);
  EXPECT_EQ(rivals, (std::vector<int64_t>{20, 60}));
  EXPECT_TRUE(detector.TakeRivals().empty());
}

// A peak of 10 at `at`, then, from 25 ticks after it (within the minimum period of 30), one
// excursion above 3 that peaks at `first` 27 ticks after it, dips to `dip` 31 ticks after it
// (above 2.1, so the hysteresis keeps the excursion whole) and rises to `second` 34 ticks after
// it, past the minimum period: a wide complex soon after a narrow one.
std::vector<float> WideAfterNarrow(std::size_t length, int64_t at, float first, float dip,
                                   float second) {
  std::vector<float> x(length, 0.0f);
  x[at - 1] = 5.0f;
  x[at] = 10.0f;
  x[at + 1] = 5.0f;
  const float excursion[] = {3.5f, first - 1.0f, first, first - 1.0f, 2.6f,
                             std::max(dip, 2.3f), dip, dip + 0.1f, second - 0.05f, second,
                             second - 0.05f, 3.2f, 0.0f};
  std::copy(std::begin(excursion), std::end(excursion), x.begin() + at + 25);
  return x;
}

TEST(PeakDetector, AnExcursionThatRisesAgainPastTheMinimumPeriodHoldsAComplexOfItsOwn) {
  struct Case {
    const char* what;
    float first, dip, second;
    bool ownEvent;  // the second rise is an event, 34 ticks after the peak of 10
  };
  // The dip must fall to half the second rise; the rise must reach half the excursion's first
  // peak: each at a value either side.
  const Case cases[] = {
      {"a clear second hump", 6.0f, 2.5f, 5.5f, true},
      {"dip just under half the rise", 6.0f, 2.7f, 5.5f, true},
      {"dip just over half the rise", 6.0f, 2.8f, 5.5f, false},
      {"rise just over half the first peak", 9.0f, 2.2f, 4.55f, true},
      {"rise just under half the first peak", 9.0f, 2.2f, 4.45f, false},
  };
  for (const int64_t at : {int64_t(40), int64_t(100040)}) {
    for (const Case& c : cases) {
      const std::vector<int64_t> expected =
          c.ownEvent ? std::vector<int64_t>{at, at + 34} : std::vector<int64_t>{at};
      const std::vector<float> x =
          WideAfterNarrow(std::size_t(at) + 200, at, c.first, c.dip, c.second);
      EXPECT_EQ(Detect(x, 3.0, 0.3, 30), expected) << c.what << " at " << at;
      // Sample by sample, as a recording being sampled feeds it.
      PeakDetector detector({3.0, 0.3, 30});
      EventRecords events;
      for (std::size_t i = 0; i < x.size(); ++i) {
        detector.Feed(int64_t(i), std::span(x).subspan(i, 1), events);
      }
      detector.Finish(events);
      std::vector<int64_t> ticks;
      for (std::size_t i = 0; i < events.Count(); ++i) ticks.push_back(events.Tick(i));
      EXPECT_EQ(ticks, expected) << c.what << " at " << at << ", sample by sample";
    }
  }
}

TEST(PeakDetector, HysteresisKeepsOneExcursionThroughAShallowDip) {
  // Above 3, a dip to 2.5, above 3 again: one excursion while the dip stays above 3 - 30% = 2.1.
  std::vector<float> x(60, 0.0f);
  const float shallow[] = {4.0f, 5.0f, 4.0f, 2.5f, 4.0f, 6.0f, 4.0f, 0.0f};
  std::copy(std::begin(shallow), std::end(shallow), x.begin() + 10);
  EXPECT_EQ(Detect(x, 3.0, 0.3, 0), (std::vector<int64_t>{15}));
  EXPECT_EQ(Detect(x, 3.0, 0.1, 0), (std::vector<int64_t>{11, 15}));
}

TEST(PeakDetector, FeedingInPiecesGivesTheSameEventsAndSettlesBehindPendingPeaks) {
  const std::vector<float> x = Bumps(300, {{20, 5}, {40, 6}, {150, 4}, {290, 5}});
  PeakDetector detector({3.0, 0.3, 30});
  EventRecords events;
  detector.Feed(0, std::span<const float>(x).first(45), events);
  EXPECT_EQ(events.Count(), 0u);
  EXPECT_EQ(detector.SettledTick(), 40);  // the peak at 40 may still lose to a higher one
  detector.Feed(45, std::span<const float>(x).subspan(45, 155), events);
  EXPECT_EQ(events.Count(), 2u);
  EXPECT_EQ(detector.SettledTick(), 200);
  detector.Feed(200, std::span<const float>(x).subspan(200), events);
  detector.Finish(events);
  ASSERT_EQ(events.Count(), 3u);
  EXPECT_EQ(events.Tick(0), 40);
  EXPECT_EQ(events.Value(0), 6.0);
  EXPECT_EQ(events.Tick(2), 290);
}

// Long quiet stretches are passed over many samples at a time: fed whole or in pieces of any
// size down to one sample, a signal gives the same events, rivals and settled ticks, with
// peaks at every position within a stretch, exactly the minimum period apart, one starting
// the tick the pending peak turns final, and gaps in quiet stretches and in excursions.
TEST(PeakDetector, QuietStretchesPassedOverGiveWhatFeedingSampleBySampleGives) {
  // The peak at 20 turns final at tick 50 (20 + 30), where the excursion to the peak at 50
  // starts; the one at 50 would turn final at 80, but the excursion to the higher peak at 79
  // starts the tick before, and 50 loses to it. The peaks at 300 and 320 are closer than the
  // period: 320 stays.
  std::vector<float> x = Bumps(2000, {{20, 5}, {50, 4}, {79, 4.2f}, {110, 4}, {300, 5}, {320, 7},
                                      {517, 4}, {901, 5}, {1234, 6}, {1264, 8}, {1997, 5}});
  for (const int64_t gap : {5L, 200L, 201L, 216L, 700L, 1263L}) x[gap] = std::numeric_limits<float>::quiet_NaN();
  struct Fed {
    std::vector<int64_t> ticks;
    std::vector<double> values;
    std::vector<int64_t> rivals;
    std::vector<int64_t> settled;  // after each 100 samples
  };
  const auto feed = [&](std::size_t piece) {
    PeakDetector detector({3.0, 0.3, 30});
    EventRecords events;
    Fed fed;
    for (std::size_t first = 0; first < x.size(); first += piece) {
      const std::size_t count = std::min(piece, x.size() - first);
      detector.Feed(static_cast<int64_t>(first), std::span<const float>(x).subspan(first, count), events);
      if ((first + count) % 100 == 0) fed.settled.push_back(detector.SettledTick());
    }
    detector.Finish(events);
    for (std::size_t i = 0; i < events.Count(); ++i) {
      fed.ticks.push_back(events.Tick(i));
      fed.values.push_back(events.Value(i));
    }
    for (const EventRecord& rival : detector.TakeRivals()) fed.rivals.push_back(rival.tick);
    return fed;
  };
  const Fed bySample = feed(1);
  EXPECT_EQ(bySample.ticks,
            (std::vector<int64_t>{20, 79, 110, 320, 517, 901, 1234, 1264, 1997}));
  EXPECT_EQ(bySample.rivals, (std::vector<int64_t>{50, 300, 1262}));  // the gap at 1263 splits one
  for (const std::size_t piece : {std::size_t{5}, std::size_t{16}, std::size_t{17}, std::size_t{100},
                                  x.size()}) {
    const Fed fed = feed(piece);
    EXPECT_EQ(fed.ticks, bySample.ticks) << piece;
    EXPECT_EQ(fed.values, bySample.values) << piece;
    EXPECT_EQ(fed.rivals, bySample.rivals) << piece;
    if (100 % piece == 0) {
      EXPECT_EQ(fed.settled, bySample.settled) << piece;
    }
  }
}

}  // namespace
}  // namespace PendrelHost
