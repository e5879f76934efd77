// Sums of samples' weights turned by their times, at a run of equally spaced frequencies around
// a centre: S(f) = Σ_i w_i·e^{2πi·f·(t_i - origin)} for f = centre + j·step, j = -half ..
// half - 1. Taken directly they cost n sines and cosines per frequency; here each sample, its
// weight turned to the centre, is spread over a few dozen cells of a periodic grid by a
// Gaussian, the grid is transformed, and each sum is the transform's value divided by the
// Gaussian's: about n·(60 + 8·reach) + 4·half·log2(4·half)·3 operations for the run. The
// Gaussian reaches `reach` cells either side: the sums are within e^{-2π·reach/3} of Σ|w_i| of
// the direct ones, 3e-14 at 16 cells (kFullReach), 5e-8 at 8. An object keeps its grid and
// transform (48 bytes per frequency of its runs) for runs of one length, one run after
// another; its user owns it.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "analysis/engine/fourier_transform.h"
#include "platform/win32/types.h"

namespace Rhyth {

// The caller's arrays of n samples.
struct TimedWeights {
  const double* times = nullptr;    // t_i (s)
  const double* weights = nullptr;  // w_i; null for weights of 1
  DWORD count = 0;
  // s: the phases are those of the times counted from it, which near their middle keep their
  // precision.
  double origin = 0;
};

class TrigonometricSums {
 public:
  // `half` a power of two, at least kSmallestHalf; `reach` from 1 to kFullReach.
  TrigonometricSums(std::size_t half, int reach);
  static constexpr std::size_t kSmallestHalf = 16;
  static constexpr int kFullReach = 16;

  std::size_t Frequencies() const { return 2 * m_half; }
  // The sums at centre + j·step (Hz), sums[half + j] for j = -half .. half - 1, kept in the
  // object's own grid until it computes again.
  const std::complex<double>* Compute(const TimedWeights& samples, double centre, double step);

 private:
  std::size_t m_half;
  int m_reach;
  double m_tau;  // of the Gaussian
  std::vector<std::complex<double>> m_grid;
  FourierTransform m_transform;
};

}  // namespace Rhyth
