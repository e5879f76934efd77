// One signal brought to a recording's rate: straight lines between the samples of a slower
// signal, the band of a faster one kept and what lies above it removed, the same ticks however
// the samples arrive, and missing samples that stay where they are.
#include "host/recording/rate_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/recording/recording_error.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

// Feeds the samples to one converter in pieces of `piece` samples, the last one possibly shorter,
// and then calls Finish with `ticks`. The tests use this to check that the output does not depend
// on how the samples arrive, and they expect exactly `ticks` values back.
std::vector<float> Converted(const std::vector<float>& samples, int64_t numerator, int64_t denominator,
                             std::size_t ticks, std::size_t piece) {
  RateConverter converter(numerator, denominator);
  std::vector<float> out;
  for (std::size_t at = 0; at < samples.size(); at += piece) {
    converter.Feed(std::span(samples).subspan(at, std::min(piece, samples.size() - at)), out);
  }
  converter.Finish(out, ticks);
  return out;
}

std::vector<float> SineSamples(double cyclesPerSample, std::size_t count) {
  std::vector<float> samples;
  for (std::size_t i = 0; i < count; ++i) {
    samples.push_back(float(std::sin(2.0 * std::numbers::pi * cyclesPerSample * double(i))));
  }
  return samples;
}

TEST(RateConverter, ASlowerSignalLiesOnStraightLinesBetweenItsSamplesAndHoldsItsLast) {
  // 4 samples at 1 Hz on a 2.5 Hz grid: tick n lies at 0.4 n samples.
  const std::vector<float> samples{0.0f, 10.0f, -10.0f, 5.0f};
  // Each tick is interpolated between the two samples around it. Tick 3 lies at sample 1.2, so it
  // is 10 + 0.2 × (−10 − 10) = 6. From tick 8 (sample 3.2) on, the ticks lie past the last sample
  // and hold its value, 5.
  const std::vector<float> expected{0, 4, 8, 6, -2, -10, -4, 2, 5, 5, 5};
  for (const std::size_t piece : {1u, 3u, 4u}) {
    const std::vector<float> ticks = Converted(samples, 2, 5, expected.size(), piece);
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-5) << piece << " " << i;
  }
}

TEST(RateConverter, AFasterSignalKeepsTheRecordingsBandAndLosesWhatLiesAbove) {
  struct Case {
    int64_t numerator, denominator;
    double cyclesPerTick;  // of the sine, at the recording's rate
    bool kept;             // within the recording's band
  };
  // Cases are kept when they are under half a cycle per tick, the recording's Nyquist limit, and
  // expected to come out as zero above it.
  const Case cases[] = {
      {2, 1, 0.05, true}, {2, 1, 0.25, true}, {2, 1, 0.6, false}, {2, 1, 0.9, false},
      {3, 2, 0.05, true}, {3, 2, 0.55, false}, {7, 1, 0.02, true}, {7, 1, 2.0, false},
  };
  for (const Case& c : cases) {
    // The number of ticks each sample spans: one half for 2/1. The sine's cycles per sample are
    // scaled by this value so that the sine has `cyclesPerTick` at the recording's rate.
    const double perSample = double(c.denominator) / double(c.numerator);
    const std::size_t ticks = 4000;
    const std::vector<float> samples =
        SineSamples(c.cyclesPerTick * perSample, std::size_t(double(ticks) / perSample) + 1);
    // 997 does not divide the sample count, so the pieces straddle the filter's steps unevenly.
    const std::vector<float> out = Converted(samples, c.numerator, c.denominator, ticks, 997);
    double worst = 0.0;
    for (std::size_t n = 200; n < ticks - 200; ++n) {
      const double expected = c.kept ? std::sin(2.0 * std::numbers::pi * c.cyclesPerTick * double(n)) : 0.0;
      worst = std::max(worst, std::abs(double(out[n]) - expected));
    }
    EXPECT_LT(worst, 0.01) << c.numerator << "/" << c.denominator << " " << c.cyclesPerTick;
  }
  // With 5 samples per tick, 5001 samples fed in one piece give the same 1001 ticks, bit for bit,
  // as Decimated does.
  EXPECT_EQ(Decimated(SineSamples(0.01, 5001), 5), Converted(SineSamples(0.01, 5001), 5, 1, 1001, 5001));
}

TEST(RateConverter, AMissingSampleSpoilsOnlyTheTicksItEnters) {
  std::vector<float> samples(100, 1.0f);
  samples[50] = std::numeric_limits<float>::quiet_NaN();
  // At a quarter of a sample per tick, sample 50 lies at tick 200. Ticks 196 and 204 fall exactly
  // on samples 49 and 51, so only the ticks between them use sample 50.
  const std::vector<float> slow = Converted(samples, 1, 4, 400, 7);
  for (std::size_t i = 0; i < slow.size(); ++i) EXPECT_EQ(std::isnan(slow[i]), i > 196 && i < 204) << i;
  // At 2 samples per tick, sample 50 lies at tick 25, and the missing value reaches ten ticks on
  // each side.
  const std::vector<float> fast = Converted(samples, 2, 1, 50, 7);
  for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_EQ(std::isnan(fast[i]), std::abs(int(i) - 25) <= 10) << i;
}

TEST(RateConverter, TheRecordingsRateStaysWithinTheHostsLimits) {
  // These cases agree with using the fewest samples per tick that bring the rate to 10000 Hz or
  // under. For example, 25000 Hz needs 3, because 25000 / 2 = 12500 is still too high.
  EXPECT_EQ(SamplesPerTickFor(100.0), 1);
  EXPECT_EQ(SamplesPerTickFor(10000.0), 1);
  EXPECT_EQ(SamplesPerTickFor(16384.0), 2);
  EXPECT_EQ(SamplesPerTickFor(25000.0), 3);
  EXPECT_EQ(Testing::FailureOf<RecordingError>([] { SamplesPerTickFor(64.0); }),
            "the sample rate 64 Hz is below the host's 100 Hz");
}

}  // namespace
}  // namespace PendrelHost
