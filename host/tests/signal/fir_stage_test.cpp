// The FIR stages delay nothing, keep DC, and mirror their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/channels/computed_channels.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

using Testing::MakeRecording;
using Testing::Sine;

// The rate is 1000 ticks a second, so one tick is 1 ms and a frequency in hertz is cycles per 1000
// ticks.
constexpr double kRate = 1000.0;
constexpr auto Evaluate = Testing::EvaluateSamples;

// The lag, in ticks within +-maxLag, at which b best matches a.
int BestLag(const std::vector<float>& a, const std::vector<float>& b, int maxLag) {
  int best = 0;
  // Only a strictly higher score replaces the best, so on a tie the most negative lag tried stays.
  double bestScore = -1e300;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double score = 0.0;
    // The sum skips 200 ticks at each end, so b[i + lag] stays inside b only while maxLag is at
    // most 200 and b is as long as a.
    for (std::size_t i = 200; i + 200 < a.size(); ++i) score += a[i] * b[i + lag];
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

TEST(FirStages, LowpassKeepsAConstantAtEveryTickEdgesIncluded) {
  const Recording recording = MakeRecording(kRate, {std::vector<float>(3000, 2.5f)});
  // The cutoffs 5, 30 and 200 give kernels of different lengths, yet a constant must come out
  // unchanged to 1e-5 even at the first and last ticks, where the edges are mirrored.
  for (const char* formula : {"lowpass(Ch1, 30)", "lowpass(Ch1, 5)", "lowpass(Ch1, 200)"}) {
    const std::vector<float> out = Evaluate(recording, formula);
    ASSERT_EQ(out.size(), 3000u) << formula;
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 2.5f, 1e-5) << formula << " at " << i;
  }
}

// A pulse 10 ms wide: the kernel laid over it, about its centre.
TEST(FirStages, LowpassResponseIsSymmetricAboutANarrowPulse) {
  std::vector<float> pulse(2001, 0.0f);
  // A triangle peaking at 1 on tick 1000 and falling by 0.2 a tick, so it is 0 at ticks 995 and
  // 1005 and symmetric about 1000.
  for (int k = -5; k <= 5; ++k) pulse[std::size_t(1000 + k)] = 1.0f - float(std::abs(k)) / 5.0f;
  const std::vector<float> out = Evaluate(MakeRecording(kRate, {pulse}), "lowpass(Ch1, 30)");
  EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 1000);
  // With no delay the kernel is centred on tick 1000, so the output must match at each distance
  // from 1 to 199 ticks on either side.
  for (int k = 1; k < 200; ++k) ASSERT_FLOAT_EQ(out[1000 - k], out[1000 + k]) << k;
}

TEST(FirStages, LowpassPassesALowToneWithoutDelayAndStopsAHighOne) {
  const std::vector<float> low = Sine(kRate, 4000, 5.0, 1.0, 0.3);
  const std::vector<float> lowOut = Evaluate(MakeRecording(kRate, {low}), "lowpass(Ch1, 30)");
  // The lag search of 20 ticks stays within the 200-tick margin that BestLag skips.
  EXPECT_EQ(BestLag(low, lowOut, 20), 0);
  // The first and last 500 ticks are left out so that the edges do not count against the 0.01
  // tolerance.
  for (std::size_t i = 500; i < 3500; ++i) ASSERT_NEAR(lowOut[i], low[i], 0.01) << i;

  const std::vector<float> high = Evaluate(MakeRecording(kRate, {Sine(kRate, 4000, 100.0)}), "lowpass(Ch1, 30)");
  for (std::size_t i = 500; i < 3500; ++i) ASSERT_NEAR(high[i], 0.0f, 0.01) << i;
}

TEST(FirStages, LowpassAtOrAbove045TimesTheRatePassesTheSignalUnchanged) {
  const std::vector<float> noise = Sine(kRate, 1000, 123.0, 1.0, 0.1);
  // 0.45 times 1000 is 450, so both cutoffs here must return the samples bit for bit, which
  // EXPECT_EQ on the vectors demands.
  EXPECT_EQ(Evaluate(MakeRecording(kRate, {noise}), "lowpass(Ch1, 450)"), noise);
  EXPECT_EQ(Evaluate(MakeRecording(kRate, {noise}), "lowpass(Ch1, 1000)"), noise);
}

TEST(FirStages, DifferentiateGivesTheSlopePerSecondWithoutDelay) {
  struct Case {
    int points;
  };
  std::vector<float> ramp(1000);
  // A rise of 0.002 a tick at 1000 ticks a second is 2 a second.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.002f * static_cast<float>(i);  // 2 per second
  const std::vector<float> tone = Sine(kRate, 4000, 2.0);
  // An even point count of 4 is checked alongside the odd ones.
  for (const Case c : {Case{3}, Case{4}, Case{7}, Case{21}}) {
    const std::string formula = "differentiate(Ch1, " + std::to_string(c.points) + ")";
    const std::vector<float> slope = Evaluate(MakeRecording(kRate, {ramp}), formula);
    // The 20 ticks skipped at each end are more than the 10 a 21-point kernel reaches.
    for (std::size_t i = 20; i + 20 < slope.size(); ++i) ASSERT_NEAR(slope[i], 2.0f, 1e-3) << formula << " at " << i;
    // The derivative of sin(2 pi f t) is 2 pi f cos(2 pi f t): a quarter period ahead, no more.
    const std::vector<float> derivative = Evaluate(MakeRecording(kRate, {tone}), formula);
    // The amplitude is 2 pi times 2, about 12.57, and the phase of pi/2 turns the sine into the
    // cosine.
    const std::vector<float> expected = Sine(kRate, 4000, 2.0, 2.0 * std::numbers::pi * 2.0, std::numbers::pi / 2);
    for (std::size_t i = 20; i + 20 < tone.size(); ++i) ASSERT_NEAR(derivative[i], expected[i], 0.05) << formula;
  }
}

TEST(FirStages, MirroredEdgesMakeTheSlopeZeroAtTheEdgesOfARamp) {
  std::vector<float> ramp(100);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
  const std::vector<float> slope = Evaluate(MakeRecording(kRate, {ramp}), "differentiate(Ch1, 3)");
  // Mirroring makes the neighbours of an edge sample equal, so a centred difference there is 0.
  EXPECT_FLOAT_EQ(slope.front(), 0.0f);
  EXPECT_FLOAT_EQ(slope.back(), 0.0f);
  // At tick 1, (2 - 0) over 2 ticks is 1 per tick, which is 1000 per second.
  EXPECT_FLOAT_EQ(slope[1], 1000.0f);
}

TEST(FirStages, ARecordShorterThanTheKernelStillReadsEveryTick) {
  // Three samples is far fewer than the 10 Hz kernel's reach on either side, yet all three ticks
  // must still get a finite value.
  const std::vector<float> out = Evaluate(MakeRecording(kRate, {{1.0f, 2.0f, 3.0f}}), "lowpass(Ch1, 10)");
  ASSERT_EQ(out.size(), 3u);
  for (float v : out) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace PendrelHost
