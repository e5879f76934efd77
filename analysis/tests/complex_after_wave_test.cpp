// When a wave is the wave before a larger complex: a wave one sample wide standing 1 above the
// level, a while at the level after it, then a signal that keeps away from that level but as
// often above it as below, and a complex pointing down that is taken for the wave's complex
// only where it stands at least half as far again from the level as the wave, its steepest step
// is at least half the wave's, and the signal rested between them, within a fifth of the wave's
// size of the level it keeps there, for a quarter of the complex search's near reach at least.
// Each case lies just inside or just outside one of those bounds, so that each bound is held to
// within a tenth either way.
//
// And in the fiducial search, such a complex takes the beat from the wave before it only where it
// stands at least 0.8 as far from the level as the recent complexes: P waves before QS complexes
// of the beats' size and before ones somewhat smaller, among others of that size, at the record's
// start and past its first checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/detection/complex_after_wave.h"
#include "analysis/tests/beat_recording.h"

namespace RhythTest::ComplexAfterWaveTest {
namespace {

constexpr std::size_t kWave = 40;   // where the wave peaks
constexpr std::size_t kNear = 40;   // its own complex's reach: the signal rests kNear / 4 = 10
constexpr std::size_t kReach = 200;  // how far after it a complex may lie

struct Stretch {
  const char* name;
  double complex;        // how far below the level the complex reaches
  double step;           // of its slopes, each sample; the wave's is 1
  std::size_t resting;   // samples the signal rests after the wave
  double restAway;       // how far it rests above and below the level, by turns
  bool isComplex;        // what is expected
};

// The samples of a stretch, and where its complex peaks.
std::vector<float> Samples(const Stretch& s, std::size_t& complexAt) {
  std::vector<float> x(kWave, 0.0f);
  x.push_back(1.0f);  // the wave
  for (std::size_t i = 0; i < s.resting; ++i) x.push_back(float(i % 2 == 0 ? s.restAway : -s.restAway));
  // Away from the level by a quarter of the wave, above it and below by turns, a sample at the
  // level between each: the median stays at the level, and no run of it rests there.
  const float away[] = {0.25f, 0.0f, -0.25f, 0.0f};
  for (std::size_t i = 0; i < 80; ++i) x.push_back(away[i % 4]);
  // The complex, down to its trough and back.
  for (double v = -s.step; v > -s.complex; v -= s.step) x.push_back(float(v));
  complexAt = x.size();
  x.push_back(float(-s.complex));
  for (double v = -s.complex + s.step; v < 0.0; v += s.step) x.push_back(float(v));
  x.resize(x.size() + kReach, 0.0f);
  return x;
}

const Stretch kStretches[] = {
    {"a complex half as far again", 1.55, 0.6, 12, 0.0, true},
    {"a complex less than half as far again", 1.45, 0.6, 12, 0.0, false},
    {"a complex half as steep", 2.0, 0.53, 12, 0.0, true},
    {"a complex less than half as steep", 2.0, 0.47, 12, 0.0, false},
    {"a rest within a fifth of the wave", 2.0, 0.6, 12, 0.19, true},
    {"a rest beyond a fifth of the wave", 2.0, 0.6, 12, 0.21, false},
    {"a rest a quarter of the near reach long", 2.0, 0.6, 10, 0.0, true},
    {"a rest shorter than a quarter of the near reach", 2.0, 0.6, 9, 0.0, false},
};

TEST(ComplexAfterWave, AComplexIsLargerAsSteepAndApartFromTheWave) {
  for (const Stretch& s : kStretches) {
    SCOPED_TRACE(s.name);
    std::size_t complexAt = 0;
    const std::vector<float> x = Samples(s, complexAt);
    const std::optional<std::size_t> found = Rhyth::ComplexAfterWave(x, 0.0f, kWave, kNear, kReach);
    if (s.isComplex) {
      ASSERT_TRUE(found);
      EXPECT_EQ(*found, complexAt);
    } else {
      EXPECT_FALSE(found) << "found at " << *found;
    }
  }
}

TEST(ComplexAfterWave, TakesTheBeatOnlyForAComplexOfTheBeatsSize) {
  constexpr LONG kInterval = 800, kLead = 210;  // ticks: between beats, from P wave to complex
  const auto bump = [](std::vector<float>& samples, LONG at, double height, double width) {
    for (LONG t = std::max<LONG>(at - 100, 0); t < at + 100; ++t) {
      samples[std::size_t(t)] += float(height * std::exp(-0.5 * std::pow((t - at) / width, 2)));
    }
  };
  for (const LONG start : {500L, 150000L}) {
    for (const double smaller : {0.84, 0.76}) {
      SCOPED_TRACE(testing::Message() << "from " << start << ", two complexes " << smaller
                                      << " of the others' size");
      constexpr int kBeats = 20;
      std::vector<float> samples(std::size_t(start + kBeats * kInterval + 1000), 0.0f);
      std::vector<LONG> waves, complexes;
      for (int beat = 0; beat < kBeats; ++beat) {
        const LONG wave = start + beat * kInterval;
        // Two smaller complexes among the others, after eight: P waves left with their beat
        // would show a shape of their own after a third.
        const bool isSmaller = beat == 9 || beat == 13;
        const double size = isSmaller ? smaller : 1.0;
        bump(samples, wave, 0.4, 8.0);
        bump(samples, wave + kLead, -size, 12.0);
        waves.push_back(wave);
        complexes.push_back(wave + kLead);
      }
      BeatRecording recording;
      std::vector<LONG> references = waves;
      for (LONG& tick : references) tick -= kReferenceLag;  // the peak detector's, on the P waves
      recording.Use(samples, references);
      FiducialSettings settings;
      settings.minPeriod = 0.3;
      const std::vector<FiducialEvent> beats = ReadBeats(recording.MakeEnumerator(settings).Get());
      ASSERT_EQ(beats.size(), std::size_t(kBeats));
      for (int beat = 0; beat < kBeats; ++beat) {
        const bool taken = smaller >= 0.8 || (beat != 9 && beat != 13);
        EXPECT_EQ(beats[std::size_t(beat)].position, taken ? complexes[beat] : waves[beat])
            << "beat " << beat;
      }
    }
  }
}

}  // namespace
}  // namespace RhythTest::ComplexAfterWaveTest
