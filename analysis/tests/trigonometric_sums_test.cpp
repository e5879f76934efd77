// The sums of weighted turns at many frequencies, through one Fourier transform, against the
// sums taken directly; and the transform against its definition.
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
    Rhyth::FourierTransform(transformed.data(), count);
    for (std::size_t k = 0; k < count; ++k) {
      Complex direct = 0;
      for (std::size_t m = 0; m < count; ++m) {
        direct += values[m] * std::polar(1.0, 2 * M_PI * double((k * m) % count) / count);
      }
      ASSERT_NEAR(std::abs(transformed[k] - direct), 0.0, 1e-12 * count) << k;
    }
  }
}

// Points spread over half a turn (as a span's times are, at the periodogram's step) and over
// whole turns, at 0 and far from it; weights of both signs and weights of 1; one frequency,
// a few, and as many as points.
TEST(TrigonometricSums, AreTheDirectSums) {
  const struct {
    DWORD points;
    double from, width;  // turns
    DWORD frequencies;
  } cases[] = {
      {1, 0.0, 0.5, 1}, {3, 0.25, 0.5, 7}, {200, 0.0, 0.5, 200},
      {200, 1000.3, 3.0, 64}, {5000, 0.0, 1.0, 5000}, {5000, 52.5, 0.5, 1300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points from " << c.from << ", "
                                    << c.frequencies << " frequencies");
    std::mt19937 random(c.points + c.frequencies);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> turns(c.points), weights(c.points), doubled(c.points);
    double total = 0;
    for (DWORD i = 0; i < c.points; ++i) {
      turns[i] = c.from + c.width * unit(random);
      doubled[i] = 2 * turns[i];
      weights[i] = unit(random) - 0.5;
      total += std::fabs(weights[i]);
    }
    std::vector<Complex> a(c.frequencies), b(c.frequencies);
    Rhyth::TrigonometricSums({turns.data(), weights.data(), c.points},
                             {doubled.data(), nullptr, c.points}, c.frequencies, a.data(),
                             b.data());
    for (DWORD k = 0; k < c.frequencies; k += 1 + c.frequencies / 97) {
      Complex directA = 0, directB = 0;
      for (DWORD i = 0; i < c.points; ++i) {
        // Whole turns dropped first: k·p of a point far from 0 would lose digits as an angle.
        const double ka = std::fmod(double(k) * (turns[i] - std::floor(turns[i])), 1.0);
        const double kb = std::fmod(double(k) * (doubled[i] - std::floor(doubled[i])), 1.0);
        directA += weights[i] * std::polar(1.0, 2 * M_PI * ka);
        directB += std::polar(1.0, 2 * M_PI * kb);
      }
      ASSERT_NEAR(std::abs(a[k] - directA), 0.0, 1e-11 * total) << k;
      ASSERT_NEAR(std::abs(b[k] - directB), 0.0, 1e-11 * c.points) << k;
    }
  }
}

}  // namespace
