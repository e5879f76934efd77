// The sums of weights turned by their times at a run of frequencies, through one Fourier
// transform, against the sums taken directly; and the transform against its definition.
#include "analysis/engine/trigonometric_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "analysis/engine/fourier_transform.h"

namespace {

using Complex = std::complex<double>;

TEST(FourierTransform, IsTheSumOfRisingPhases) {
  for (const std::size_t count : {1u, 2u, 8u, 1024u}) {
    SCOPED_TRACE(count);
    std::mt19937 random{unsigned(count)};
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Complex> values(count);
    for (Complex& v : values) v = {unit(random), unit(random)};
    std::vector<Complex> transformed = values;
    const Rhyth::FourierTransform transform(count);
    transform(transformed.data());
    // The same transform again gives the same: its turns are kept, not used up.
    std::vector<Complex> again = values;
    transform(again.data());
    for (std::size_t k = 0; k < count; ++k) {
      Complex direct = 0;
      for (std::size_t m = 0; m < count; ++m) {
        direct += values[m] * std::polar(1.0, 2 * M_PI * double((k * m) % count) / count);
      }
      ASSERT_NEAR(std::abs(transformed[k] - direct), 0.0, 1e-12 * count) << k;
      ASSERT_EQ(again[k], transformed[k]) << k;
    }
  }
}

// Times of half an hour and of a day, from an origin at their middle and far from them;
// weights of both signs and weights of 1; runs around 0 Hz and far above it, of the smallest
// and of larger lengths; the full reach and a short one, each within its bound of the direct
// sums (relative to Σ|w|); one object taking one run after another.
TEST(TrigonometricSums, AreTheDirectSumsAtEveryFrequencyOfTheRun) {
  const struct {
    DWORD samples;
    double span, origin;  // s
    double centre, step;  // Hz
    std::size_t half;
    int reach;
    double bound;  // relative to Σ|w|
  } cases[] = {
      {1, 10, 5, 0.0, 0.01, 16, 16, 1e-12},
      {3, 10, 0, 0.25, 0.01, 16, 16, 1e-12},
      {2000, 1800, 900, 0.3, 1.0 / (6 * 1800), 1024, 16, 1e-12},
      {2000, 1800, 900, 0.0, 1.0 / (6 * 1800), 1024, 8, 1e-7},
      {2000, 1800, 70000, 0.12, 0.001, 256, 16, 1e-12},
      {5000, 86400, 43200, 0.45, 1.0 / (6 * 86400), 4096, 8, 1e-7},
      {5000, 86400, 43200, 0.05, 0.001, 64, 12, 1e-10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.samples << " samples over " << c.span << " s, at "
                                    << c.centre << " Hz, reach " << c.reach);
    std::mt19937 random(c.samples + unsigned(c.half));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> times(c.samples), weights(c.samples);
    double total = 0;
    for (DWORD i = 0; i < c.samples; ++i) {
      times[i] = 30000 + c.span * unit(random);
      weights[i] = unit(random) - 0.5;
      total += std::fabs(weights[i]);
    }
    Rhyth::TrigonometricSums sums(c.half, c.reach);
    ASSERT_EQ(sums.Frequencies(), 2 * c.half);
    const double origin = 30000 + c.origin;
    const Complex* computed =
        sums.Compute({times.data(), weights.data(), c.samples, origin}, c.centre, c.step);
    const std::vector<Complex> a(computed, computed + 2 * c.half);
    const Complex* computedOnes =
        sums.Compute({times.data(), nullptr, c.samples, origin}, 2 * c.centre, 2 * c.step);
    const std::vector<Complex> ones(computedOnes, computedOnes + 2 * c.half);
    const long half = long(c.half);
    for (long j = -half; j < half; j += 1 + half / 50) {
      const long double f = (long double)c.centre + j * (long double)c.step;
      Complex directA = 0, directOnes = 0;
      for (DWORD i = 0; i < c.samples; ++i) {
        // In long double, whole turns dropped before the angle is taken.
        const long double turns = f * ((long double)times[i] - origin);
        const double fraction = double(turns - std::floor(turns));
        directA += weights[i] * std::polar(1.0, 2 * M_PI * fraction);
        const double twice = double(2 * turns - std::floor(2 * turns));
        directOnes += std::polar(1.0, 2 * M_PI * twice);
      }
      ASSERT_NEAR(std::abs(a[j + half] - directA), 0.0, c.bound * total) << j;
      ASSERT_NEAR(std::abs(ones[j + half] - directOnes), 0.0, c.bound * c.samples) << j;
    }
  }
}

}  // namespace
