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

// The bumps `at` ticks later.
std::vector<Bump> Shifted(std::vector<Bump> bumps, int64_t at) {
  for (Bump& b : bumps) b.tick += at;
  return bumps;
}

// A peak and, `apart` ticks from it, the wave that leaves it `contrast`. Within the minimum period
// of the peak, or lower than a twelfth of the height, the wave is no candidate of its own: the
// peak's contrast among candidates is the same.
std::vector<Bump> Beside(Bump peak, int64_t apart, float contrast) {
  return {peak, {peak.tick + apart, peak.height / contrast}};
}

// Of the beats' 12.
float OfTheBeats(float size) { return 12.0f * size; }

// Beats every 100 ticks to 900, then, after an interval of 140 (too short to search back in,
// too long to split), every 100 ticks again.
std::vector<Bump> AroundALongerInterval() {
  std::vector<Bump> beats = Rhythm(100, 900);
  for (int64_t t = 1040; t <= 1840; t += 100) beats.push_back({t, 12});
  return beats;
}

// A case of a table: whether the selector takes `peak` for a beat among `beats` (all of them
// beats) and `others` (none).
struct PeakCase {
  const char* what;
  std::vector<Bump> beats;
  std::vector<Bump> peak;  // the peak weighed, and the waves that set its contrast
  std::vector<Bump> others;
  bool isBeat;
};

// At the record's start and 50,000 ticks in.
void ExpectBeats(const PeakCase& c) {
  for (const int64_t at : {int64_t{0}, int64_t{50'000}}) {
    const std::vector<Bump> all = Shifted(With(c.beats, With(c.peak, c.others)), at);
    int64_t last = 0;
    for (const Bump& b : all) last = std::max(last, b.tick);
    const std::vector<Bump> taken = c.isBeat ? With(c.beats, {c.peak.front()}) : c.beats;
    EXPECT_EQ(Select(Envelope(static_cast<std::size_t>(last + 100), all), kSettings),
              TicksOf(Shifted(taken, at)))
        << c.what << ", " << at << " ticks in";
  }
}

// Before any rhythm is known: a peak is a candidate from a twelfth of the height (0.25) on, and
// a candidate a twelfth of the beats' size, too small to stand clear otherwise, is a beat with a
// contrast of 10 (a small wave 30 ticks after it sets it).
TEST(BeatPeakSelector, APeakIsACandidateFromATwelfthOfTheHeightAndABeatAloneWithAContrastOf10) {
  const std::vector<Bump> beats = {{100, 12}, {300, 12}};
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"0.26 high", beats, {{160, 0.26f}}, {}, true},
           {"0.24 high", beats, {{160, 0.24f}}, {}, false},
           {"contrast 10.5", beats, Beside({160, 1}, 30, 10.5f), {}, true},
           {"contrast 9.5", beats, Beside({160, 1}, 30, 9.5f), {}, false}}) {
    ExpectBeats(c);
  }
}

// Past the T wave of its beat (60 ticks after it), a premature beat stands clear at a tenth of
// the beats' size with a contrast of 4, or at a fifth with a contrast of 2 among candidates.
TEST(BeatPeakSelector, PastTheTWaveATenthOfTheBeatsSizeNeedsContrast4AndAFifthContrast2) {
  const std::vector<Bump> beats = AroundALongerInterval();
  const auto premature = [](float size, float contrast) {
    return Beside({960, OfTheBeats(size)}, 22, contrast);
  };
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"0.105 of the size, contrast 4.5", beats, premature(0.105f, 4.5f), {}, true},
           {"0.095 of the size, contrast 4.5", beats, premature(0.095f, 4.5f), {}, false},
           {"0.125 of the size, contrast 4.2", beats, premature(0.125f, 4.2f), {}, true},
           {"0.125 of the size, contrast 3.8", beats, premature(0.125f, 3.8f), {}, false},
           {"0.21 of the size, contrast 2.5", beats, premature(0.21f, 2.5f), {}, true},
           {"0.19 of the size, contrast 2.5", beats, premature(0.19f, 2.5f), {}, false}}) {
    ExpectBeats(c);
  }
}

// A premature beat a quarter of the beats' size, 60 ticks after its beat, with another candidate
// after it: nearer than 0.45 of the rhythm's 100 ticks, the other crowds it, and it needs a
// contrast of 3 among candidates rather than 2.
TEST(BeatPeakSelector, ACandidateNearerThan045OfTheRhythmCrowdsAPrematureBeat) {
  const std::vector<Bump> beats = AroundALongerInterval();
  const auto premature = [](float contrast) { return Beside({960, 3}, -22, contrast); };
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"crowded 40 ticks after, contrast 3.15", beats, premature(3.15f), {{1000, 1}}, true},
           {"crowded 40 ticks after, contrast 2.85", beats, premature(2.85f), {{1000, 1}}, false},
           {"crowded 43 ticks after, contrast 2.5", beats, premature(2.5f), {{1003, 1}}, false},
           {"47 ticks after, contrast 2.5", beats, premature(2.5f), {{1007, 1}}, true}}) {
    ExpectBeats(c);
  }
}

// Within the T wave of its beat (33 ticks after it), a premature beat with a contrast of 2.5
// among candidates is one from 0.3 of the beats' size on, wherever it lies. The beats are 8 high
// here, so that a peak of that size stays below the height.
TEST(BeatPeakSelector, WithinTheTWaveABeatOfRhythmNeeds03OfTheBeatsSize) {
  std::vector<Bump> beats = AroundALongerInterval();
  for (Bump& beat : beats) beat.height = 8;
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"0.31 of the size", beats, Beside({933, 8 * 0.31f}, 22, 2.5f), {}, true},
           {"0.29 of the size", beats, Beside({933, 8 * 0.29f}, 22, 2.5f), {}, false}}) {
    ExpectBeats(c);
  }
}

// A gap of one missed beat (200 ticks, the rhythm's 100 every 100) is searched back in for a
// candidate of contrast 2, or divided at one of 0.15 of the beats' size; one that falls short of
// both is left out.
TEST(BeatPeakSelector, AGapTakesACandidateOfContrast2OrOf015OfTheBeatsSize) {
  const std::vector<Bump> beats = Rhythm(100, 1000, {600});
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"contrast 2.1", beats, Beside({600, 1}, 22, 2.1f), {}, true},
           {"contrast 1.9", beats, Beside({600, 1}, 22, 1.9f), {}, false},
           {"0.16 of the size, contrast 1.5", beats, Beside({600, OfTheBeats(0.16f)}, 22, 1.5f), {},
            true},
           {"0.14 of the size, contrast 1.5", beats, Beside({600, OfTheBeats(0.14f)}, 22, 1.5f), {},
            false}}) {
    ExpectBeats(c);
  }
}

// A run of low beats every 50 ticks fills a gap of 400: each stands among the others with a
// contrast of 1, and clear of all but them with 5 or more; no two closer than 0.45 of the
// rhythm's 100 ticks.
TEST(BeatPeakSelector, ARunOfLowBeatsInAGapNeedsAContrastOf5AmongCandidates) {
  const std::vector<Bump> beats = With(Rhythm(100, 500), Rhythm(900, 1500));
  for (const float contrast : {5.25f, 4.75f}) {
    std::vector<Bump> run, waves;
    for (int64_t t = 550; t <= 850; t += 50) {
      const std::vector<Bump> low = Beside({t, 1}, 22, contrast);
      run.push_back(low[0]);
      waves.push_back(low[1]);
    }
    for (const int64_t at : {int64_t{0}, int64_t{50'000}}) {
      const std::vector<Bump> all = Shifted(With(beats, With(run, waves)), at);
      EXPECT_EQ(Select(Envelope(static_cast<std::size_t>(at + 1600), all), kSettings),
                TicksOf(Shifted(contrast >= 5.0f ? With(beats, run) : beats, at)))
          << "contrast " << contrast << ", " << at << " ticks in";
    }
  }
}

// Beats every 100 ticks, then an interval of `gap`, then every 100 ticks again; in the middle of
// the gap a candidate of contrast 2.5, worth a search but too small to stand clear.
PeakCase AcrossAGap(const char* what, int64_t gap, bool isBeat) {
  std::vector<Bump> beats = Rhythm(100, 800);
  for (int64_t t = 800 + gap; t <= 1500 + gap; t += 100) beats.push_back({t, 12});
  return {what, beats, Beside({800 + gap / 2, 1}, 22, 2.5f), {}, isBeat};
}

// Intervals as irregular as fibrillation's: the longest 140 ticks, their median 105; and as
// irregular but faster, the longest 93, their median 70.
const std::vector<int64_t> kFibrillation = {80,  120, 90, 140, 75, 110, 85,
                                            125, 70,  115, 95, 140, 80, 120};
const std::vector<int64_t> kFasterFibrillation = {53, 80, 60, 93, 50, 73, 57,
                                                  83, 47, 77, 63, 93, 53, 80};

// Beats at such intervals, then one of `gap`, which begins at `before`, then the same again.
std::vector<Bump> Fibrillation(int64_t gap, int64_t& before,
                               const std::vector<int64_t>& intervals = kFibrillation) {
  std::vector<Bump> beats = {{100, 12}};
  const auto follow = [&](int64_t interval) {
    beats.push_back({beats.back().tick + interval, 12});
  };
  for (const int64_t interval : intervals) follow(interval);
  before = beats.back().tick;
  follow(gap);
  for (const int64_t interval : intervals) follow(interval);
  return beats;
}

// Fibrillation's intervals, then a gap, then the same again; in the middle of the gap a
// candidate as above.
PeakCase AcrossAGapInFibrillation(const char* what, int64_t gap, bool isBeat) {
  int64_t before = 0;
  const std::vector<Bump> beats = Fibrillation(gap, before);
  return {what, beats, Beside({before + gap / 2, 1}, 22, 2.5f), {}, isBeat};
}

// A gap misses a beat beyond 1.5 times the median of the recent intervals; where they have no
// rhythm, beyond 1.2 times the longest of them too.
TEST(BeatPeakSelector, AGapMissesABeatBeyond15TimesTheRhythmAnd12TimesTheLongestInFibrillation) {
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           AcrossAGap("a gap of 155", 155, true), AcrossAGap("a gap of 145", 145, false),
           AcrossAGapInFibrillation("a gap of 175 in fibrillation", 175, true),
           AcrossAGapInFibrillation("a gap of 161 in fibrillation", 161, false)}) {
    ExpectBeats(c);
  }
}

// In fibrillation, an interval of `interval` ticks (too short to search back in) holds a
// candidate `after` ticks after the beat that opens it: a twelfth of the beats' size, too small
// to stand clear by any other rule, beside a wave 22 ticks after it that leaves it `contrast`
// (among candidates too), and `others`.
struct Early {
  int64_t interval, after;
  float contrast;
  std::vector<Bump> others = {};
  const std::vector<int64_t>& intervals = kFibrillation;
};

PeakCase EarlyInFibrillation(const char* what, const Early& e, bool isBeat) {
  int64_t before = 0;
  const std::vector<Bump> beats = Fibrillation(e.interval, before, e.intervals);
  std::vector<Bump> others = e.others;
  for (Bump& other : others) other.tick += before;
  return {what, beats, Beside({before + e.after, 1}, 22, e.contrast), others, isBeat};
}

// Where the intervals have no rhythm, a candidate in an interval too short to search back in is
// a beat where it stands clear with a contrast of 2.6 (2.75 is one, 2.45 none) and comes early:
// nearer to the beat before than to the one after (63 ticks of 130 after it is one, 67 none),
// past that beat's T wave as a regular rhythm's reaches (1.2 minimum periods, in the faster
// rhythm: 38 ticks after it is one, 34 none), and crowded by no other candidate (none 40 ticks
// after it, nearer than 0.45 of the median). In a regular rhythm it is none.
TEST(BeatPeakSelector, AnEarlyCandidateClearBy26IsABeatInFibrillation) {
  const std::vector<Bump> regular = AroundALongerInterval();
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           EarlyInFibrillation("contrast 2.75", {130, 55, 2.75f}, true),
           EarlyInFibrillation("contrast 2.45", {130, 55, 2.45f}, false),
           EarlyInFibrillation("63 ticks of 130 after it", {130, 63, 2.75f}, true),
           EarlyInFibrillation("67 ticks of 130 after it", {130, 67, 2.75f}, false),
           EarlyInFibrillation("38 ticks after it", {90, 38, 2.75f, {}, kFasterFibrillation}, true),
           EarlyInFibrillation("34 ticks after it", {90, 34, 2.75f, {}, kFasterFibrillation},
                               false),
           EarlyInFibrillation("crowded", {130, 55, 2.75f, {{95, 0.32f}}}, false),
           {"in a regular rhythm", regular, Beside({960, 1}, 22, 2.75f), {}, false}}) {
    ExpectBeats(c);
  }
}

// In a gap of ten intervals (a flat stretch, a lead off), a candidate of contrast 3 (a wave
// within the minimum period of it sets it) that leaves a part of it no longer than 1.5 times the
// rhythm is a beat missed, 140 ticks after the beat before; one that leaves both parts longer, 160
// ticks after it, is noise the stretch holds.
TEST(BeatPeakSelector, ACandidateThatLeavesBothPartsOfAGapLongIsNoBeat) {
  std::vector<Bump> beats = Rhythm(100, 500);
  for (int64_t t = 1500; t <= 2000; t += 100) beats.push_back({t, 12});
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"140 ticks after the beat before", beats, Beside({640, 1.5f}, 22, 3.0f), {}, true},
           {"160 ticks after it", beats, Beside({660, 1.5f}, 22, 3.0f), {}, false}}) {
    ExpectBeats(c);
  }
}

// Beats every 100 ticks, then an interval of `interval` split in the middle by a peak above the
// height, then every 100 ticks again: it splits the interval where lower than half its
// neighbours and they are no further apart than 1.15 times the rhythm.
PeakCase SplitBy(const char* what, int64_t interval, float height, bool isBeat) {
  std::vector<Bump> beats = Rhythm(100, 1000);
  for (int64_t t = 1000 + interval; t <= 1500 + interval; t += 100) beats.push_back({t, 12});
  return {what, beats, {{1000 + interval / 2, height}}, {}, isBeat};
}

TEST(BeatPeakSelector, APeakSplitsAnIntervalUpTo115TimesTheRhythmAndLowerThanHalfItsNeighbours) {
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           SplitBy("5.7 high", 100, 5.7f, false), SplitBy("6.3 high", 100, 6.3f, true),
           SplitBy("an interval of 112", 112, 5, false),
           SplitBy("an interval of 118", 118, 5, true)}) {
    ExpectBeats(c);
  }
}

// A wave of any profile: heights height * profile[k], its middle sample at `tick`.
struct Wave {
  int64_t tick;
  float height;
  std::vector<float> profile;  // of odd length
};

// A triangle `half` ticks to either side of its top, 2 * half + 1 samples.
std::vector<float> Triangle(int64_t half) {
  std::vector<float> profile;
  for (int64_t k = -half; k <= half; ++k) {
    profile.push_back(1.0f - float(std::abs(k)) / float(half + 1));
  }
  return profile;
}

// The beats' profile with samples of `shoulder` on either side: a little wider.
std::vector<float> WithShoulders(float shoulder) {
  return {shoulder, 0.4f, 0.7f, 1.0f, 0.7f, 0.4f, shoulder};
}

// Whether, among `beats` and the small `others` (none of them beats), the selector takes `wave`
// for a beat; at the record's start and 50,000 ticks in.
void ExpectWaveTaken(const char* what, const std::vector<Bump>& beats, const Wave& wave,
                     const std::vector<Bump>& others, bool isBeat) {
  for (const int64_t at : {int64_t{0}, int64_t{50'000}}) {
    const std::vector<Bump> bumps = Shifted(With(beats, others), at);
    std::vector<float> x = Envelope(std::size_t(TicksOf(bumps).back() + 100), bumps);
    const auto half = static_cast<int64_t>(wave.profile.size() / 2);
    for (std::size_t k = 0; k < wave.profile.size(); ++k) {
      x[std::size_t(at + wave.tick - half + int64_t(k))] = wave.height * wave.profile[k];
    }
    const std::vector<Bump> taken =
        isBeat ? With(beats, {{wave.tick, wave.height}}) : beats;
    EXPECT_EQ(Select(x, kSettings), TicksOf(Shifted(taken, at)))
        << what << ", " << at << " ticks in";
  }
}

// A complex lower than half its neighbours, in the middle of an interval of the rhythm, splits
// it unless it is as tall as the lower of them (swings six tenths as far, the square roots of
// its envelope summed), wider (its hump 1.2 times lower than a complex of the neighbour's width
// and its swing would have) and clear on its own (contrast 10): a wide beat soon after a narrow
// one. And a beat splits an interval only between beats of the rhythm's size (half the beats').
// Each at a value either side of the limit: a triangle 7 ticks to either side swings 0.77 times
// as far as the beats' 5-tick ones at the root of its height, and is 4.2 times as wide; the
// beats' profile with shoulders of 0.02 and 0.1 of its height, 1.13 and 1.27 times as wide.
TEST(BeatPeakSelector, AComplexAsTallAsItsNeighboursAndWiderSplitsNoInterval) {
  const std::vector<Bump> beats = Rhythm(100, 1000);
  const auto tall = [](float tallness) {
    const float height = tallness / 0.7719f;
    return Wave{550, height * height, Triangle(7)};
  };
  ExpectWaveTaken("0.63 as tall", beats, tall(0.63f), {}, true);
  ExpectWaveTaken("0.57 as tall", beats, tall(0.57f), {}, false);
  ExpectWaveTaken("1.27 times as wide", beats, {550, 5.8f, WithShoulders(0.1f)}, {}, true);
  ExpectWaveTaken("1.13 times as wide", beats, {550, 5.8f, WithShoulders(0.02f)}, {}, false);
  // A small wave 30 ticks after it sets its contrast: its hump is 0.7857 of its height, the
  // wave's 0.4571 of its.
  const float hump = 0.7857f / 0.4571f;
  ExpectWaveTaken("contrast 10.5", beats, {550, 1.0f, Triangle(7)}, {{580, hump / 10.5f}}, true);
  ExpectWaveTaken("contrast 9.5", beats, {550, 1.0f, Triangle(7)}, {{580, hump / 9.5f}}, false);
  // A narrow peak of 2 before a beat of 0.46 or 0.54 of the beats' size.
  for (const auto& [size, isBeat] : {std::pair{0.46f, true}, std::pair{0.54f, false}}) {
    std::vector<Bump> lower = Rhythm(100, 1000, {600});
    lower.push_back({600, 12.0f * size});
    std::sort(lower.begin(), lower.end(),
              [](const Bump& a, const Bump& b) { return a.tick < b.tick; });
    ExpectWaveTaken(size < 0.5f ? "beside 0.46 of the beats' size" : "beside 0.54 of it", lower,
                    {550, 2.0f, {0.4f, 0.7f, 1.0f, 0.7f, 0.4f}}, {}, isBeat);
  }
}

// A low candidate 33 ticks after a beat, past the minimum period (30) but within the reach of its
// T wave (36), is a beat where it stands clear of all but the other candidates by 5 (a small
// wave 15 ticks before it sets that), as a beat of a run stands: not by 4.75, nor where another
// candidate crowds it (31 ticks after it, nearer than 0.45 of the rhythm's 70; one 33 ticks
// after it does not). It lies in an interval of 100 ticks, too short to search back in, too long
// to split.
TEST(BeatPeakSelector, PastTheMinimumPeriodACandidateClearAmongCandidatesBy5IsABeat) {
  std::vector<Bump> beats;
  for (int64_t t = 100; t <= 870; t += 70) beats.push_back({t, 12});
  for (int64_t t = 970; t <= 1600; t += 70) beats.push_back({t, 12});
  const Wave candidate{903, 1.0f, {0.4f, 0.7f, 1.0f, 0.7f, 0.4f}};
  ExpectWaveTaken("clear by 5.25", beats, candidate, {{936, 0.6f}, {888, 1.0f / 5.25f}}, true);
  ExpectWaveTaken("clear by 4.75", beats, candidate, {{936, 0.6f}, {888, 1.0f / 4.75f}}, false);
  ExpectWaveTaken("crowded", beats, candidate, {{934, 0.6f}, {888, 1.0f / 5.25f}}, false);
}

// Of two peaks above the height within the minimum period, the higher 28 ticks after where the
// rhythm puts the beat, the lower there takes the beat from a quarter of the higher one's height
// on. Each case's peak is the one taken, the other is left out.
TEST(BeatPeakSelector, APeakWhereTheRhythmPutsTheBeatTakesItFromAQuarterOfTheHigherOnesHeight) {
  const std::vector<Bump> beats = Rhythm(100, 1000, {600});
  for (const PeakCase& c : std::initializer_list<PeakCase>{
           {"0.26 of its height", beats, {{600, 0.26f * 15}}, {{628, 15}}, true},
           {"0.24 of its height", beats, {{628, 15}}, {{600, 0.24f * 15}}, true}}) {
    ExpectBeats(c);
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
