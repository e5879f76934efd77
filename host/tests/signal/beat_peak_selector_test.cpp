// cmpeakdet's choice of beats among the peaks of an envelope: every peak above the height, a
// lower peak that stands alone, the lower peak that fills a gap of a missed beat, and no peak
// that splits an interval of the rhythm while lower than half of both its neighbours. Beats
// come every 100 ticks at height 12 on a flat line; the height is 3 and the minimum period 30
// ticks, so that candidates are peaks above 0.25 and their contrast reaches 60 ticks.
#include "host/channels/beat_peak_selector.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace PendrelHost {
namespace {

constexpr PeakDetectorSettings kSettings{3.0, 0.3, 30};

struct Bump {
  int64_t tick;
  float height;
};

// Triangular bumps five ticks wide on a zero line.
std::vector<float> Envelope(std::size_t length, const std::vector<Bump>& bumps) {
  std::vector<float> x(length, 0.0f);
  for (const Bump& b : bumps) {
    for (int64_t k = -2; k <= 2; ++k) {
      x[std::size_t(b.tick + k)] = b.height * (1.0f - 0.3f * static_cast<float>(std::abs(k)));
    }
  }
  return x;
}

// Beats of height 12 every 100 ticks from `first` to `last`, but for those at `missing`.
std::vector<Bump> Rhythm(int64_t first, int64_t last, std::vector<int64_t> missing = {}) {
  std::vector<Bump> beats;
  for (int64_t t = first; t <= last; t += 100) {
    if (std::find(missing.begin(), missing.end(), t) == missing.end()) beats.push_back({t, 12.0f});
  }
  return beats;
}

std::vector<Bump> With(std::vector<Bump> bumps, const std::vector<Bump>& more) {
  bumps.insert(bumps.end(), more.begin(), more.end());
  return bumps;
}

std::vector<int64_t> Ticks(const EventRecords& events) {
  std::vector<int64_t> ticks;
  for (std::size_t i = 0; i < events.Count(); ++i) ticks.push_back(events.Tick(i));
  return ticks;
}

// Fed in blocks of `block` ticks (all at once when 0). Events are never given before the tick
// reported settled before them.
std::vector<int64_t> Select(const std::vector<float>& x, const PeakDetectorSettings& settings,
                            std::size_t block = 0) {
  BeatPeakSelector selector(settings);
  EventRecords events;
  const std::size_t step = block ? block : x.size();
  int64_t settled = 0;
  for (std::size_t at = 0; at < x.size(); at += step) {
    const std::size_t count = std::min(step, x.size() - at);
    const std::size_t before = events.Count();
    selector.Feed(int64_t(at), std::span<const float>(x).subspan(at, count), events);
    for (std::size_t i = before; i < events.Count(); ++i) EXPECT_GE(events.Tick(i), settled);
    EXPECT_GE(selector.SettledTick(), settled);
    settled = selector.SettledTick();
  }
  selector.Finish(events);
  return Ticks(events);
}

std::vector<int64_t> TicksOf(const std::vector<Bump>& bumps) {
  std::vector<int64_t> ticks;
  for (const Bump& b : bumps) ticks.push_back(b.tick);
  std::sort(ticks.begin(), ticks.end());
  return ticks;
}

TEST(BeatPeakSelector, ALowerPeakStandingAloneIsABeatAndOneAmongItsLikeIsNot) {
  // Before any rhythm is known: only the peak's own contrast counts.
  // Small waves 30 ticks to either side leave it a contrast of 13.
  const std::vector<Bump> beats = {{100, 12}, {300, 12}};
  EXPECT_EQ(Select(Envelope(400, With(beats, {{130, 0.15f}, {160, 2}, {190, 0.15f}})), kSettings),
            TicksOf(With(beats, {{160, 2}})));
  // Its like 30 ticks to either side leave it a contrast of 2.
  EXPECT_EQ(Select(Envelope(400, With(beats, {{130, 1}, {160, 2}, {190, 1}})), kSettings),
            TicksOf(beats));
  // Lower than a twelfth of the height it is never a candidate.
  EXPECT_EQ(Select(Envelope(400, With(beats, {{160, 0.2f}})), kSettings), TicksOf(beats));
}

TEST(BeatPeakSelector, AGapOfAMissedBeatTakesItsBestCandidate) {
  // The beat at 600 is low and among others almost as high: a contrast of 2.2.
  const std::vector<Bump> beats = Rhythm(100, 1000, {600});
  const std::vector<Bump> crowd = {{570, 0.9f}, {600, 2}, {630, 0.9f}};
  EXPECT_EQ(Select(Envelope(1100, With(beats, crowd)), kSettings),
            TicksOf(With(beats, {{600, 2}})));
  // A crowd of almost its height leaves nothing worth the search.
  EXPECT_EQ(Select(Envelope(1100, With(beats, {{570, 1.4f}, {600, 2}, {630, 1.4f}})), kSettings),
            TicksOf(beats));
  // In an interval of the rhythm the crowd that filled the gap gives no beat.
  const std::vector<Bump> between = {{520, 0.9f}, {550, 2}, {580, 0.9f}};
  EXPECT_EQ(Select(Envelope(1100, With(Rhythm(100, 1000), between)), kSettings),
            TicksOf(Rhythm(100, 1000)));
}

TEST(BeatPeakSelector, APeakThatSplitsAnIntervalIsLeftOutWhenLowerThanHalfItsNeighbours) {
  const std::vector<Bump> beats = Rhythm(100, 1000);
  EXPECT_EQ(Select(Envelope(1100, With(beats, {{550, 5}})), kSettings), TicksOf(beats));
  EXPECT_EQ(Select(Envelope(1100, With(beats, {{550, 10}})), kSettings),
            TicksOf(With(beats, {{550, 10}})));
  // Where the rhythm doubles its rate the first beat of the new rate splits an interval of the
  // old one, but is as high as its neighbours.
  std::vector<Bump> faster = Rhythm(100, 500);
  for (int64_t t = 550; t <= 1000; t += 50) faster.push_back({t, 12});
  EXPECT_EQ(Select(Envelope(1100, faster), kSettings), TicksOf(faster));
}

TEST(BeatPeakSelector, AHigherPeakBesideABeatGivesWayWhereTheRhythmExpectsTheBeat) {
  // Within the minimum period of the beat at 600, 28 ticks after it: a quarter of the rhythm
  // away from where the rhythm puts the beat.
  const std::vector<Bump> beats = Rhythm(100, 1000);
  EXPECT_EQ(Select(Envelope(1100, With(beats, {{628, 15}})), kSettings), TicksOf(beats));
  // Nearer the rhythm's place the higher peak stays; so it does beside a peak of less than a
  // quarter of its height.
  std::vector<Bump> moved = Rhythm(100, 1000, {600});
  EXPECT_EQ(Select(Envelope(1100, With(moved, {{600, 12}, {620, 15}})), kSettings),
            TicksOf(With(moved, {{620, 15}})));
  EXPECT_EQ(Select(Envelope(1100, With(moved, {{600, 3.5f}, {628, 15}})), kSettings),
            TicksOf(With(moved, {{628, 15}})));
  // A fifth of the rhythm away is away from it too, where the beat lies in it: 22 ticks after.
  EXPECT_EQ(Select(Envelope(1100, With(beats, {{622, 15}})), kSettings), TicksOf(beats));
  // Two slopes of one wide complex, 12 ticks apart (less than half the minimum period): the
  // higher stays, though the other lies nearer the rhythm's place.
  EXPECT_EQ(Select(Envelope(1100, With(moved, {{609, 12}, {621, 15}})), kSettings),
            TicksOf(With(moved, {{621, 15}})));
}

// The T wave of each beat of a regular rhythm, a sixth of the beats' height and standing clear
// of the small waves before the beats, lies 35 ticks after its beat (7/6 of the minimum
// period): it is no beat, and no gap between the beats is long for it. (Counted in the rhythm,
// such humps once halved it, and every interval became a gap to search back in.) A premature
// beat as low, 70 ticks after a beat, fills the gap that its compensatory pause leaves.
TEST(BeatPeakSelector, TheTWaveOfEachBeatIsNoBeat) {
  const auto withWaves = [](const std::vector<Bump>& beats) {
    std::vector<Bump> all = beats;
    for (const Bump& beat : beats) {
      all.push_back({beat.tick + 35, 2});
      all.push_back({beat.tick - 20, 0.4f});
    }
    return all;
  };
  const std::vector<Bump> beats = Rhythm(100, 1900);
  EXPECT_EQ(Select(Envelope(2000, withWaves(beats)), kSettings), TicksOf(beats));
  const std::vector<Bump> premature = Rhythm(100, 1900, {1000});
  EXPECT_EQ(Select(Envelope(2000, With(withWaves(premature), {{970, 2.5f}})), kSettings),
            TicksOf(With(premature, {{970, 2.5f}})));
}

// Two beats missed in a row, each a low hump a sixth of the beats' height beside a wave almost
// as high (a contrast under 2, among candidates too): the gap is divided at one, and what is
// left of it, still long, at the other.
TEST(BeatPeakSelector, ALongGapIsDividedAtEachBeatItMisses) {
  const std::vector<Bump> low = {{500, 2.5f}, {520, 1.5f}, {600, 2.5f}, {620, 1.5f}};
  const std::vector<Bump> beats = Rhythm(100, 1500, {500, 600});
  EXPECT_EQ(Select(Envelope(1600, With(beats, low)), kSettings),
            TicksOf(With(beats, {{500, 2.5f}, {600, 2.5f}})));
}

// A premature beat a quarter of the beats' size, 70 ticks after a beat and 70 before the next
// (an interval too short to search back in, too long to split), beside a wave that leaves it a
// contrast of 2.5: a beat where it is the only candidate near, and none where another candidate
// crowds it (35 ticks after it, nearer than 0.45 of the rhythm's 100 ticks): noise among noise.
TEST(BeatPeakSelector, ALowBeatOutsideAnyLongGapNeedsLessContrastWhereNoCandidateCrowdsIt) {
  for (const int64_t at : {int64_t{0}, int64_t{50'000}}) {
    std::vector<Bump> beats = Rhythm(at + 100, at + 500);
    for (int64_t t = at + 640; t <= at + 1540; t += 100) beats.push_back({t, 12});
    const std::vector<Bump> premature = {{at + 550, 1.2f}, {at + 570, 3}};
    const auto length = static_cast<std::size_t>(at + 1640);
    EXPECT_EQ(Select(Envelope(length, With(beats, premature)), kSettings),
              TicksOf(With(beats, {{at + 570, 3}})))
        << at;
    EXPECT_EQ(Select(Envelope(length, With(beats, With(premature, {{at + 605, 1}}))), kSettings),
              TicksOf(beats))
        << at;
  }
}

// Premature beats a quarter of the beats' size, beside a wave that leaves them a contrast of 3.3
// (a wave within the minimum period of them, so no candidate of its own), in a regular rhythm
// whose next beat comes 140 ticks after the beat before them (no long gap to search back in, no
// interval to split). The T wave of a beat reaches 1.2 minimum periods after it (36 ticks): a
// premature beat 37 ticks after its beat is one, and one 35 ticks after it is none; and so at
// the record's start and 50,000 ticks in.
TEST(BeatPeakSelector, ALowBeatPastTheTWaveOfTheBeatBeforeIsOneAndOneWithinItIsNot) {
  for (const int64_t at : {int64_t{0}, int64_t{50'000}}) {
    for (const auto& [after, isBeat] : {std::pair{int64_t{37}, true}, std::pair{int64_t{35}, false}}) {
      std::vector<Bump> beats = Rhythm(at + 100, at + 900);
      for (int64_t t = at + 1040; t <= at + 1840; t += 100) beats.push_back({t, 12});
      const Bump premature{at + 900 + after, 3};
      const std::vector<Bump> wave = {{premature.tick + 22, 0.9f}};
      const auto length = static_cast<std::size_t>(at + 1940);
      const std::vector<int64_t> found =
          Select(Envelope(length, With(beats, With(wave, {premature}))), kSettings);
      EXPECT_EQ(found, isBeat ? TicksOf(With(beats, {premature})) : TicksOf(beats))
          << at << ", " << after << " ticks after the beat";
    }
  }
}

// Past the T wave, a premature beat a tenth of the beats' size or more with a contrast of 4 or
// more stands clear (a wave within the minimum period of it sets the contrast): at 0.125 of
// their size with contrast 4.5 it is a beat; with contrast 3.7, or at 0.09 of their size, none.
TEST(BeatPeakSelector, ABeatATenthOfTheBeatsSizeNeedsAContrastOf4) {
  struct Case {
    float height;  // of the beats' 12
    float wave;    // beside it
    bool isBeat;
  };
  for (const int64_t at : {int64_t{0}, int64_t{50'000}}) {
    for (const Case& c : {Case{1.5f, 1.5f / 4.5f, true}, Case{1.5f, 1.5f / 3.7f, false},
                          Case{1.08f, 1.08f / 4.5f, false}}) {
      std::vector<Bump> beats = Rhythm(at + 100, at + 900);
      for (int64_t t = at + 1040; t <= at + 1840; t += 100) beats.push_back({t, 12});
      const Bump premature{at + 960, c.height};
      const std::vector<Bump> wave = {{premature.tick + 22, c.wave}};
      const auto length = static_cast<std::size_t>(at + 1940);
      const std::vector<int64_t> found =
          Select(Envelope(length, With(beats, With(wave, {premature}))), kSettings);
      EXPECT_EQ(found, c.isBeat ? TicksOf(With(beats, {premature})) : TicksOf(beats))
          << at << ", " << c.height << " high beside a wave of " << c.wave;
    }
  }
}

TEST(BeatPeakSelector, FedInAnyPiecesItGivesTheSameBeats) {
  const std::vector<float> x = Envelope(
      2100, With(Rhythm(100, 2000, {600, 1500}),
                 {{570, 0.9f}, {600, 2}, {630, 0.9f}, {850, 5}, {1160, 2}, {1500, 12}}));
  const std::vector<int64_t> whole = Select(x, kSettings);
  EXPECT_EQ(whole.size(), 20u);
  for (const std::size_t block : {1, 7, 97, 1000}) {
    EXPECT_EQ(Select(x, kSettings, block), whole) << block;
  }
}

TEST(BeatPeakSelector, WithoutAMinimumPeriodOnlyThePeaksAboveTheHeightAreBeats) {
  const std::vector<float> x = Envelope(400, {{100, 12}, {160, 2}, {300, 12}});
  EXPECT_EQ(Select(x, {3.0, 0.3, 0}), (std::vector<int64_t>{100, 300}));
}

}  // namespace
}  // namespace PendrelHost
