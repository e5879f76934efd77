#include "analysis/engine/lomb_scargle.h"

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/engine/data_window.h"
#include "analysis/engine/linear_fit.h"
#include "analysis/engine/periodogram_sums.h"
#include "analysis/engine/spectral_density_scale.h"

namespace Rhyth {

namespace {

// A basis function that vanishes on every sample (CC' or SS' exactly 0) carries no power; its
// projection YC' or YS' is 0 as well, and 0/0 must not turn the whole band into NaN.
double Projection(double sum, double norm) { return norm == 0 ? 0.0 : sum * sum / norm; }

}  // namespace

double LombScargleValue(const PeriodogramTerms& sums) {
  const auto [yc, ys, cc, ss, cs] = sums;
  // When CS and CC - SS are both 0 every phase is as good as any: take 0, not atan(NaN).
  const double numerator = 2 * cs;
  const double denominator = cc - ss;
  const double omegaTau =
      numerator == 0 && denominator == 0 ? 0.0 : std::atan(numerator / denominator) / 2;
  const double c = std::cos(omegaTau);
  const double sn = std::sin(omegaTau);
  const double ycTau = c * yc + sn * ys;
  const double ysTau = c * ys - sn * yc;
  const double ccTau = c * c * cc + 2 * c * sn * cs + sn * sn * ss;
  const double ssTau = c * c * ss - 2 * c * sn * cs + sn * sn * cc;
  return Projection(ycTau, ccTau) + Projection(ysTau, ssTau);
}

void DetrendAndWindow(DWORD windowType, const double* t, const double* y, DWORD n, double* z) {
  const Line trend = TrendLine(t, y, n);
  SpectrumWindow(windowType, t, z, n);
  for (DWORD i = 0; i < n; ++i) z[i] = (y[i] - trend.At(t[i])) * z[i];
}

void LombScargleValues(const double* t, const double* z, DWORD n, const FrequencyGrid& grid,
                       double origin, double* values) {
  const PeriodogramSums sums = ComputePeriodogramSums(t, z, n, grid, origin);
  for (DWORD j = 0; j < grid.count; ++j) {
    values[j] = grid.AngularFrequency(j) == 0.0
                    ? 0.0
                    : LombScargleValue({sums.yc[j], sums.ys[j], sums.cc[j], sums.ss[j], sums.cs[j]});
  }
}

void LombScarglePeriodogram(DWORD windowType, const double* t, const double* y, DWORD n,
                            const FrequencyGrid& grid, double* density) {
  if (n < 2 || !(t[n - 1] > t[0])) {
    for (DWORD j = 0; j < grid.count; ++j) density[j] = 0;
    return;
  }
  std::vector<double> z(n);
  DetrendAndWindow(windowType, t, y, n, z.data());
  // Times from the middle of the span: phases of large times would lose their precision.
  const double middle = (t[0] + t[n - 1]) / 2;
  LombScargleValues(t, z.data(), n, grid, middle, density);
  const ShownFrequencies shown = FrequenciesShown(t, y, n);
  const double scale = DensityScale(t, z.data(), n, middle, shown);
  for (DWORD j = 0; j < grid.count; ++j) {
    density[j] = grid.Frequency(j) > shown.highest ? std::numeric_limits<double>::quiet_NaN()
                                                   : scale * density[j];
  }
}

}  // namespace Rhyth
