// despike(x, w): runs of samples no longer than w that jump away from the signal and back are
// taken out, beside missing samples too; waves, however narrow, and gaps stay as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

using Testing::MakeRecording;
using Testing::Sine;

constexpr auto Evaluate = Testing::EvaluateSamples;
constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
// The detection chain's, for the human preset: a fifth of a QRS width of 80 ms.
constexpr double kWidest = 0.016;  // s

// Equal sample for sample, a gap where the other has one.
void ExpectSameSamples(const std::vector<float>& a, const std::vector<float>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(b[i])) {
      ASSERT_TRUE(std::isnan(a[i])) << i;
    } else {
      ASSERT_EQ(a[i], b[i]) << i;
    }
  }
}

// A slow wave with a pulse as narrow as a QRS complex (40 ms) at 2 s, and runs of 1 to 2 missing
// samples at 1.2, 2.5 and 3.0 s.
std::vector<float> CleanSignal(double rate) {
  const auto tick = [&](double seconds) { return std::size_t(std::lround(seconds * rate)); };
  std::vector<float> clean = Sine(rate, std::size_t(4 * rate), 5.0, 1.0, 0.3);
  for (std::size_t i = tick(1.98); i <= tick(2.02); ++i) {
    clean[i] += 2.0f * (1.0f - float(std::abs(double(i) - 2.0 * rate) / (0.02 * rate)));
  }
  clean[tick(1.2)] = kMissing;
  clean[tick(2.5)] = clean[tick(2.5) + 1] = kMissing;
  clean[tick(3.0)] = kMissing;
  return clean;
}

// Spikes of one sample and of the widest run, up or down, at the record's start, in the middle,
// beside a steep wave, and beside the gaps (before and after them), at 1000, 500, 360 and
// 250 Hz: through the chain's low-pass filter the signal comes out as it does without them
// (to within what the line drawn over a spike leaves of the slow wave under it), with its gaps;
// the signal without them comes out of the stage unchanged, its narrow pulse included.
TEST(DespikeStage, TakesOutSpikesBesideGapsTooAndLeavesWavesAsTheyAre) {
  const std::string formula = "despike(Ch1, " + std::to_string(kWidest) + ")";
  for (const double rate : {1000.0, 500.0, 360.0, 250.0}) {
    SCOPED_TRACE(rate);
    const auto tick = [&](double seconds) { return std::size_t(std::lround(seconds * rate)); };
    const std::vector<float> clean = CleanSignal(rate);
    const auto widest = std::size_t(std::floor(kWidest * rate + 1e-9));
    struct Spike {
      std::size_t first;
      std::size_t width;
      float height;
    };
    const Spike spikes[] = {{tick(0.004), 1, 50.0f},
                            {tick(1.0), widest, -5.0f},
                            {tick(1.2) + 1, 1, 2.0f},        // after a missing sample
                            {tick(1.5), 1, 5.0f},
                            {tick(2.08), 1, -50.0f},         // beside the narrow pulse
                            {tick(2.5) - widest, widest, 50.0f},  // before two missing samples
                            {tick(3.0) + 1, 2, -5.0f},       // after one
                            {tick(3.2), widest, 50.0f}};
    std::vector<float> spiky = clean;
    for (const Spike& s : spikes) {
      for (std::size_t k = 0; k < s.width; ++k) spiky[s.first + k] += s.height;
    }
    ExpectSameSamples(Evaluate(MakeRecording(rate, {clean}), formula), clean);
    // Through the chain's low-pass filter, as the detection sees it.
    const std::string filtered = "lowpass(" + formula + ", 30)";
    const std::vector<float> expected = Evaluate(MakeRecording(rate, {clean}), filtered);
    const std::vector<float> out = Evaluate(MakeRecording(rate, {spiky}), filtered);
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (std::isnan(expected[i])) {
        ASSERT_TRUE(std::isnan(out[i])) << i;
      } else {
        ASSERT_NEAR(out[i], expected[i], 0.02) << i;
      }
    }
  }
}

// Where a sample lasts more than half the widest spike (at 100 Hz, 10 ms against 16 or 5),
// nothing is taken out: the top of a QRS complex sampled so coarsely is one sample that stands out
// as far; where it lasts half of it, a pop of a sample is taken out. A run one sample wider than
// the widest stays.
TEST(DespikeStage, ARunWiderThanTheWidestStaysAndSoDoesOneOfTooFewSamples) {
  std::vector<float> x(400, 0.0f);
  x[200] = 10.0f;
  EXPECT_EQ(Evaluate(MakeRecording(100.0, {x}), "despike(Ch1, 0.005)"), x);
  EXPECT_EQ(Evaluate(MakeRecording(100.0, {x}), "despike(Ch1, 0.016)"), x);
  EXPECT_EQ(Evaluate(MakeRecording(100.0, {x}), "despike(Ch1, 0.02)")[200], 0.0f);
  std::vector<float> wide(4000, 0.0f);
  for (std::size_t k = 0; k < 17; ++k) wide[2000 + k] = 10.0f;
  EXPECT_EQ(Evaluate(MakeRecording(1000.0, {wide}), "despike(Ch1, 0.016)"), wide);
  wide[2016] = 0.0f;
  EXPECT_EQ(Evaluate(MakeRecording(1000.0, {wide}), "despike(Ch1, 0.016)")[2008], 0.0f);
}

// A flat line at 1 kHz (the widest spike 16 samples) with a spike at 1000 and, where a case
// puts them, pulses 31 samples wide of height 1 (steps of 1 at their edges) on either side.
struct SpikeCase {
  const char* what;
  std::vector<float> spike;       // its samples from 1000 on
  std::vector<int64_t> pulses;    // their first samples
  bool takenOut;
};

void ExpectSpike(const SpikeCase& c) {
  std::vector<float> x(2000, 0.0f);
  for (std::size_t k = 0; k < c.spike.size(); ++k) x[1000 + k] = c.spike[k];
  for (const int64_t first : c.pulses) {
    for (int64_t k = first; k < first + 31; ++k) x[std::size_t(k)] = 1.0f;
  }
  const std::vector<float> out = Evaluate(MakeRecording(1000.0, {x}), "despike(Ch1, 0.016)");
  ASSERT_EQ(out.size(), x.size());
  for (std::size_t k = 0; k < c.spike.size(); ++k) {
    EXPECT_EQ(out[1000 + k], c.takenOut ? 0.0f : x[1000 + k]) << c.what << ", sample " << k;
  }
}

// A spike stands out more than three times the steepest step of the surroundings on the gentler
// side (pulses whose edges lie within three widths of it on both sides, steps of 1): of 3.15 it
// is taken out, of 2.85 it stays. Every sample of it stands at least half as far out as its
// farthest: two samples of 5 and of 0.53 or 0.47 of that. The surroundings reach three widths
// (48 samples) from the samples beside it: pulses that step 49 samples from them on both sides do
// not hold a spike of 2.5 in; 47 samples from them they do.
TEST(DespikeStage, ASpikeStandsOutThreeTimesTheStepsAroundItAndHalfAsFarAtEachSample) {
  const SpikeCase cases[] = {
      {"3.15 times the steps around it", {3.15f}, {960, 1015}, true},
      {"2.85 times the steps around it", {2.85f}, {960, 1015}, false},
      {"a second sample 0.53 as far out", {5.0f, 0.53f * 5.0f}, {}, true},
      {"a second sample 0.47 as far out", {5.0f, 0.47f * 5.0f}, {}, false},
      {"steps 49 samples from it", {2.5f}, {920, 1050}, true},
      {"steps 47 samples from it", {2.5f}, {922, 1048}, false},
  };
  for (const SpikeCase& c : cases) ExpectSpike(c);
}

}  // namespace
}  // namespace PendrelHost
