#include "analysis/engine/spectral_density_scale.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "analysis/engine/frequency_grid.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/time_domain_statistics.h"
#include "analysis/engine/trigonometric_sums.h"

namespace Rhyth {

namespace {

// The most steps of the integral per interval: a series whose intervals cover less than a
// sixteenth of their span would otherwise cost as the recording's every beat.
constexpr double kMostStepsPerInterval = 16;

double Variance(const double* z, DWORD n) {
  double mean = 0;
  for (DWORD i = 0; i < n; ++i) mean += z[i];
  mean /= n;
  double sum = 0;
  for (DWORD i = 0; i < n; ++i) sum += (z[i] - mean) * (z[i] - mean);
  return sum / n;
}

// L at one frequency, from one sine and cosine a sample (the periodogram's sums prepare runs
// of frequencies, three times that).
double ValueAt(const double* t, const double* z, DWORD n, double origin, double frequency) {
  const double omega = kTwoPi * frequency;
  PeriodogramTerms sums{0, 0, 0, 0, 0};
  for (DWORD i = 0; i < n; ++i) {
    const double c = std::cos(omega * (t[i] - origin)), s = std::sin(omega * (t[i] - origin));
    sums.yc += z[i] * c;
    sums.ys += z[i] * s;
    sums.cc += c * c;
    sums.ss += s * s;
    sums.cs += c * s;
  }
  return LombScargleValue(sums);
}

// L at the multiples k·step, k = 1 .. count, from the sums of z·e^{iωt} and of e^{2iωt}: with
// W = Σe^{2iωt}, CC = (n + Re W)/2, SS = (n - Re W)/2 and CS = Im W/2.
std::vector<double> ValuesOnSteps(const double* t, const double* z, DWORD n, double step,
                                  DWORD count) {
  std::vector<double> turns(n), doubled(n);
  for (DWORD i = 0; i < n; ++i) {
    turns[i] = (t[i] - t[0]) * step;
    doubled[i] = 2 * turns[i];
  }
  std::vector<std::complex<double>> projections(count + 1), window(count + 1);
  TrigonometricSums({turns.data(), z, n}, {doubled.data(), nullptr, n}, count + 1,
                    projections.data(), window.data());
  std::vector<double> values(count);
  for (DWORD k = 1; k <= count; ++k) {
    const std::complex<double> w = window[k];
    values[k - 1] = LombScargleValue({projections[k].real(), projections[k].imag(),
                                      (n + w.real()) / 2, (n - w.real()) / 2, w.imag() / 2});
  }
  return values;
}

}  // namespace

ShownFrequencies FrequenciesShown(const double* t, const double* rr, DWORD n) {
  const double span = t[n - 1] - t[0];
  return {1 / (4 * span), 1 / (2 * ExactMedian(rr, n))};
}

double DensityScale(const double* t, const double* z, DWORD n, double origin,
                    const ShownFrequencies& shown) {
  if (!(shown.highest > shown.lowest)) return 0.0;
  const double span = t[n - 1] - t[0];
  const double step = std::max(1 / (2 * span), shown.highest / (kMostStepsPerInterval * n));
  // The multiples of the step strictly between the two ends.
  const double below = std::ceil(shown.highest / step) - 1;
  const DWORD count = below > 0 ? DWORD(below) : 0;
  const std::vector<double> inner = ValuesOnSteps(t, z, n, step, count);
  double frequency = shown.lowest;
  double value = ValueAt(t, z, n, origin, frequency);
  double integral = 0;
  const auto add = [&](double f, double v) {
    integral += (f - frequency) * (value + v) / 2;
    frequency = f;
    value = v;
  };
  for (DWORD k = 1; k <= count; ++k) add(k * step, inner[k - 1]);
  add(shown.highest, ValueAt(t, z, n, origin, shown.highest));
  return integral > 0 ? Variance(z, n) / integral : 0.0;
}

}  // namespace Rhyth
