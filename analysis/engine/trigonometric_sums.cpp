#include "analysis/engine/trigonometric_sums.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "analysis/engine/frequency_grid.h"

namespace Rhyth {

namespace {

constexpr int kMostCells = 2 * TrigonometricSums::kFullReach;

// cos 2πx and sin 2πx of x in [0, 1] turns, within an ulp or two: x less the nearest quarter
// turn is within an eighth of a turn of 0, where the Taylor series to x^16 holds to 1e-17;
// a library call for each would cost the spreading about as much as all else.
[[gnu::always_inline]] inline void TurnCosSin(double x, double& cosine, double& sine) {
  const double quarter = std::nearbyint(4 * x);
  const double r = kTwoPi * (x - quarter / 4);
  const double r2 = r * r;
  const double s =
      r * (1 + r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
           r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800 + r2 * (-1.0 / 1307674368000))))))));
  const double c =
      1 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 +
          r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200 +
          r2 * (1.0 / 20922789888000))))))));
  switch (int(quarter) & 3) {
    case 0: cosine = c; sine = s; break;
    case 1: cosine = -s; sine = c; break;
    case 2: cosine = -c; sine = -s; break;
    default: cosine = s; sine = -c; break;
  }
}

// e^x for |x| below 700, within an ulp or two: 2^k·e^r with r within half of ln 2 of 0, where
// the Taylor series to r^13 holds to 1e-17. The spreading takes two a sample.
[[gnu::always_inline]] inline double SpreadExp(double x) {
  constexpr double kLog2e = 1.4426950408889634, kLn2High = 0.6931471805598903,
                   kLn2Low = 5.497923018708371e-14;
  const double k = std::nearbyint(x * kLog2e);
  const double r = (x - k * kLn2High) - k * kLn2Low;
  const double e =
      1 + r * (1 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 +
      r * (1.0 / 720 + r * (1.0 / 5040 + r * (1.0 / 40320 + r * (1.0 / 362880 +
      r * (1.0 / 3628800 + r * (1.0 / 39916800 + r * (1.0 / 479001600 +
      r * (1.0 / 6227020800)))))))))))));
  return e * std::bit_cast<double>(uint64_t(int64_t(k) + 1023) << 52);
}

struct SpreadGrid {
  double* cells;  // real and imaginary parts in turn
  std::size_t size;
  int reach;
  double tau;
};

// Adds each sample's weight, turned to the centre and spread by the Gaussian, to the cells
// m0 - reach + 1 .. m0 + reach around the cell m0 it falls in. The Gaussian there, of a sample
// d past m0 (in radians), factors as e^{-d²/4τ}·(e^{d·h/2τ})^l·e^{-l²h²/4τ} (h the cell's
// width): two exponentials a sample, the third a table. Built twice, for processors with AVX2
// and for any other, and chosen when the module loads: multiplications and additions stay
// separate (AVX2 alone has no fused multiply-add), so the sums are the same to the bit.
__attribute__((target_clones("avx2", "default")))
void Spread(const TimedWeights& samples, double centre, double step, const SpreadGrid& grid) {
  const std::size_t size = grid.size;
  const int reach = grid.reach, cellsSpread = 2 * reach;
  const double h = kTwoPi / double(size);
  const double tau = grid.tau;
  double fixed[kMostCells];  // e^{-l²h²/4τ} of l = -reach + 1 .. reach
  for (int l = 1 - reach; l <= reach; ++l) {
    fixed[l + reach - 1] = std::exp(-double(l * l) * h * h / (4 * tau));
  }
  const std::size_t mask = size - 1;
  double* cells = grid.cells;
  for (DWORD i = 0; i < samples.count; ++i) {
    const double time = samples.times[i] - samples.origin;
    // Whole turns dropped before the angle is taken: they would cost the phase its digits.
    const double position = step * time, phase = centre * time;
    double cosine, sine;
    TurnCosSin(phase - std::floor(phase), cosine, sine);
    const double weight = samples.weights ? samples.weights[i] : 1.0;
    const double u = (position - std::floor(position)) * double(size);
    const double cell = std::floor(u);
    const double d = (u - cell) * h;
    const double up = SpreadExp(d * h / (2 * tau));
    // The Gaussian's factor at the first cell reached, l = -reach + 1.
    double value = SpreadExp(-(d * d + 2 * (reach - 1) * d * h) / (4 * tau));
    const double re = weight * cosine, im = weight * sine;
    // Real and imaginary parts of what each cell gets, in the cells' order.
    double added[2 * kMostCells];
    for (int l = 0; l < cellsSpread; ++l, value *= up) {
      const double g = value * fixed[l];
      added[2 * l] = re * g;
      added[2 * l + 1] = im * g;
    }
    const std::size_t from = (std::size_t(cell) - std::size_t(reach - 1)) & mask;
    if (from + std::size_t(cellsSpread) <= size) {
      double* run = cells + 2 * from;
      for (int m = 0; m < 2 * cellsSpread; ++m) run[m] += added[m];
    } else {
      for (int l = 0; l < cellsSpread; ++l) {
        double* at = cells + 2 * ((from + std::size_t(l)) & mask);
        at[0] += added[2 * l];
        at[1] += added[2 * l + 1];
      }
    }
  }
}

}  // namespace

// With a grid of G = 2M cells and the sums wanted at |j| <= M/2, the Gaussian e^{-x²/(4τ)}
// with τ = π·reach/(3M²) (oversampling 2) leaves e^{-3π·reach/4} of it beyond the reach and
// aliases e^{-2π·reach/3} of the sums.
TrigonometricSums::TrigonometricSums(std::size_t half, int reach)
    : m_half(half), m_reach(reach), m_grid(4 * half), m_transform(4 * half) {
  const double modes = double(2 * half);
  m_tau = M_PI * reach / (3 * modes * modes);
}

const std::complex<double>* TrigonometricSums::Compute(const TimedWeights& samples,
                                                       double centre, double step) {
  std::fill(m_grid.begin(), m_grid.end(), std::complex<double>());
  Spread(samples, centre, step,
         {reinterpret_cast<double*>(m_grid.data()), m_grid.size(), m_reach, m_tau});
  m_transform(m_grid.data());
  // Each value divided by the Gaussian's Fourier coefficient, √(τ/π)·e^{-j²τ}, and by G, and
  // moved to place half + j of the grid: first j >= 0, read from the cells below half and
  // written above them, then j < 0, read from the top quarter and written below half. The
  // factors e^{j²τ} follow from one another, e^{(j+1)²τ} = e^{j²τ}·e^{(2j+1)τ}, the second
  // factor turned by e^{2τ} each time; each run of kFactorRun starts from a direct one, so that
  // rounding cannot build up.
  constexpr long kFactorRun = 64;
  const std::size_t size = m_grid.size();
  const double norm = std::sqrt(M_PI / m_tau) / double(size);
  const double turn = std::exp(2 * m_tau);
  const long half = long(m_half);
  for (const auto& [from, to] : {std::pair{half - 1, -1L}, std::pair{-1L, -half - 1}}) {
    // Downwards, so that a value is read before the place it moves to is written.
    double factor = 0, fall = 0;
    for (long j = from, k = 0; j != to; --j, ++k) {
      if (k % kFactorRun == 0) {
        factor = norm * std::exp(double(j) * double(j) * m_tau);
        fall = std::exp(-double(2 * j - 1) * m_tau);
      }
      m_grid[std::size_t(j + half)] = factor * m_grid[std::size_t(j) & (size - 1)];
      factor *= fall;
      fall *= turn;
    }
  }
  return m_grid.data();
}

}  // namespace Rhyth
