#include "analysis/engine/lomb_scargle.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "analysis/engine/data_window.h"
#include "analysis/engine/linear_fit.h"
#include "analysis/engine/spectral_density_scale.h"

namespace Rhyth {

namespace {

// A run is taken in parts of at most this many frequencies (4 MiB of grid, transform and sums),
// so that a day's memory does not grow with the run; a shorter run is taken whole.
constexpr std::size_t kLongestPart = std::size_t{1} << 16;

// A basis function that vanishes on every sample (CC' or SS' exactly 0) carries no power; its
// projection YC' or YS' is 0 as well, and 0/0 must not turn the whole band into NaN.
double Projection(double squared, double norm) { return norm == 0 ? 0.0 : squared / norm; }

double WeightSum(const TimedWeights& z) {
  double sum = 0;
  for (DWORD i = 0; i < z.count; ++i) sum += z.weights ? z.weights[i] : 1.0;
  return sum;
}

// Half the frequencies of a part of a run of `count`: a power of two.
std::size_t PartHalf(DWORD count) {
  std::size_t half = TrigonometricSums::kSmallestHalf;
  while (2 * half < std::min<std::size_t>(count, kLongestPart)) half *= 2;
  return half;
}

}  // namespace

double LombScargleValue(const PeriodogramTerms& sums) {
  const auto [yc, ys, cc, ss, cs] = sums;
  // The phase 2ωτ = atan(2·CS/(CC - SS)) lies within a quarter turn of 0: its cosine is
  // |CC - SS|/R and its sine 2·CS·sign(CC - SS)/R, R = √((CC - SS)² + 4·CS²), so that cos² ωτ,
  // sin² ωτ and cos ωτ·sin ωτ follow without an angle. When CS and CC - SS are both 0 every
  // phase is as good as any: take 0.
  const double difference = cc - ss, twice = 2 * cs;
  double cos2 = 1, sin2 = 0;  // of ωτ: cos², sin², and cos·sin
  double cosSin = 0;
  if (difference != 0 || twice != 0) {
    const double r = std::sqrt(difference * difference + twice * twice);
    const double d = std::fabs(difference);
    // 1 - |D|/R written without its cancellation.
    sin2 = twice * twice / (2 * r * (r + d));
    cos2 = 1 - sin2;
    cosSin = std::copysign(1.0, difference) * twice / (2 * r);
  }
  const double ycTau2 = cos2 * yc * yc + 2 * cosSin * yc * ys + sin2 * ys * ys;
  const double ysTau2 = cos2 * ys * ys - 2 * cosSin * yc * ys + sin2 * yc * yc;
  const double ccTau = cos2 * cc + 2 * cosSin * cs + sin2 * ss;
  const double ssTau = cos2 * ss - 2 * cosSin * cs + sin2 * cc;
  return Projection(ycTau2, ccTau) + Projection(ysTau2, ssTau);
}

void DetrendAndWindow(DWORD windowType, const double* t, const double* y, DWORD n, double* z) {
  const Line trend = TrendLine(t, y, n);
  SpectrumWindow(windowType, t, z, n);
  for (DWORD i = 0; i < n; ++i) z[i] = (y[i] - trend.At(t[i])) * z[i];
}

// Each part's sums S = Σ z·e^{iωt} = YC + i·YS, and W = Σ e^{2iωt} at the same frequency, of
// which CC = (n + Re W)/2, SS = (n - Re W)/2 and CS = Im W/2.
void LombScargleRun(const TimedWeights& z, const FrequencyRun& run, const PeriodogramPart& take,
                    int reach) {
  if (run.count == 0) return;
  const std::size_t half = PartHalf(run.count);
  TrigonometricSums sums(half, reach);
  const DWORD size = DWORD(sums.Frequencies());
  // W of the part; each value of L then takes the place of the W it was made of, which the
  // values before it no longer need.
  std::vector<std::complex<double>> doubled(size);
  double* values = reinterpret_cast<double*>(doubled.data());
  const TimedWeights ones{z.times, nullptr, z.count, z.origin};
  const double n = z.count;
  for (DWORD first = 0; first < run.count; first += size) {
    const double centre = run.first + (double(first) + double(half)) * run.step;
    const std::complex<double>* w = sums.Compute(ones, 2 * centre, 2 * run.step);
    std::copy(w, w + size, doubled.begin());
    const std::complex<double>* s = sums.Compute(z, centre, run.step);
    const DWORD count = std::min(size, run.count - first);
    for (DWORD j = 0; j < count; ++j) {
      const std::complex<double> wj = doubled[j];
      values[j] = LombScargleValue(
          {s[j].real(), s[j].imag(), (n + wj.real()) / 2, (n - wj.real()) / 2, wj.imag() / 2});
    }
    // At 0 Hz the sine vanishes on every sample: the sums are YC = Σz and CC = n, the others
    // 0, which the transform gives only up to rounding, and a sine term of 0/0 would take it.
    if (first == 0 && run.first == 0) values[0] = LombScargleValue({WeightSum(z), 0, n, 0, 0});
    take(first, values, count);
  }
}

void LombScargleValues(const double* t, const double* z, DWORD n, const FrequencyGrid& grid,
                       double origin, double* values) {
  LombScargleRun({t, z, n, origin}, {grid.Frequency(0), grid.df, grid.count},
                 [&](DWORD first, const double* part, DWORD count) {
                   std::copy(part, part + count, values + first);
                 });
  for (DWORD j = 0; j < grid.count; ++j) {
    if (grid.AngularFrequency(j) == 0.0) values[j] = 0.0;
  }
}

void ScaledDensity(const TimedWeights& z, const FrequencyGrid& grid, double highestShown,
                   double scale, double* density) {
  LombScargleValues(z.times, z.weights, z.count, grid, z.origin, density);
  for (DWORD j = 0; j < grid.count; ++j) {
    density[j] = grid.Frequency(j) > highestShown ? std::numeric_limits<double>::quiet_NaN()
                                                  : scale * density[j];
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
  const ShownFrequencies shown = FrequenciesShown(t, y, n);
  ScaledDensity({t, z.data(), n, middle}, grid, shown.highest,
                DensityScale(t, z.data(), n, middle, shown), density);
}

}  // namespace Rhyth
