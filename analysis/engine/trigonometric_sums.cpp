#include "analysis/engine/trigonometric_sums.h"

#include <cmath>
#include <vector>

#include "analysis/engine/fourier_transform.h"
#include "analysis/engine/frequency_grid.h"

namespace Rhyth {

namespace {

// Cells a point reaches on each side. With a grid of G = 2M cells and the sums wanted at
// |k| <= M/2, the Gaussian e^{-x²/(4τ)} with τ = π·kReach/(3M²) (oversampling 2) leaves
// e^{-3π·kReach/4} of it beyond the reach and aliases e^{-2π·kReach/3} of the sums: 1e-15.
constexpr int kReach = 16;
constexpr std::size_t kSmallestGrid = 4 * kReach;

std::size_t GridSize(DWORD frequencies) {
  std::size_t size = kSmallestGrid;
  while (size < 4 * std::size_t(frequencies)) size *= 2;
  return size;
}

// The Gaussian's parameter τ for a grid of `size` cells.
double Tau(std::size_t size) {
  const double modes = double(size) / 2;
  return M_PI * kReach / (3 * modes * modes);
}

// Adds each point's weight, spread by the Gaussian, to every other double of `cells` from
// `part` (0 the real parts, 1 the imaginary ones). The Gaussian at cell m0 + l of a point d
// past cell m0 (in radians) factors as e^{-d²/4τ}·(e^{d·h/2τ})^l·e^{-l²h²/4τ} (h the cell's
// width): two exponentials a point, the third a table.
void Spread(const WeightedTurns& points, double tau, std::size_t size, int part, double* cells) {
  const double h = kTwoPi / double(size);
  double fixed[kReach + 1];
  for (int l = 0; l <= kReach; ++l) fixed[l] = std::exp(-double(l * l) * h * h / (4 * tau));
  const std::size_t mask = size - 1;
  for (DWORD i = 0; i < points.count; ++i) {
    const double turns = points.turns[i] - std::floor(points.turns[i]);
    const double u = turns * double(size);
    const double cell = std::floor(u);
    const double d = (u - cell) * h;
    const std::size_t m0 = std::size_t(cell) & mask;
    const double weight = points.weights ? points.weights[i] : 1.0;
    const double start = weight * std::exp(-d * d / (4 * tau));
    const double up = std::exp(d * h / (2 * tau)), down = 1 / up;
    double value = start;
    for (int l = 0; l <= kReach; ++l, value *= up) {
      cells[2 * ((m0 + l) & mask) + part] += value * fixed[l];
    }
    value = start * down;
    for (int l = 1; l < kReach; ++l, value *= down) {
      cells[2 * ((m0 - l) & mask) + part] += value * fixed[l];
    }
  }
}

}  // namespace

void TrigonometricSums(const WeightedTurns& a, const WeightedTurns& b, DWORD frequencies,
                       std::complex<double>* sumsA, std::complex<double>* sumsB) {
  const std::size_t size = GridSize(frequencies);
  const double tau = Tau(size);
  std::vector<std::complex<double>> grid(size);
  double* cells = reinterpret_cast<double*>(grid.data());
  Spread(a, tau, size, 0, cells);
  Spread(b, tau, size, 1, cells);
  FourierTransform(grid.data(), size);
  // The grid was a + i·b with a and b real: X(k) = A(k) + i·B(k) and conj X(-k) = A(k) - i·B(k).
  // Each is then divided by the Gaussian's Fourier coefficient, √(τ/π)·e^{-k²τ}, and by G.
  const double norm = std::sqrt(M_PI / tau) / double(size);
  for (DWORD k = 0; k < frequencies; ++k) {
    const std::complex<double> x = grid[k], mirror = std::conj(grid[(size - k) & (size - 1)]);
    const double factor = norm * std::exp(double(k) * double(k) * tau);
    const std::complex<double> sumA = (x + mirror) * 0.5, difference = (x - mirror) * 0.5;
    sumsA[k] = factor * sumA;
    sumsB[k] = factor * std::complex<double>(difference.imag(), -difference.real());
  }
}

}  // namespace Rhyth
