#include "analysis/engine/spectral_density_scale.h"

#include <algorithm>
#include <cmath>

#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/time_domain_statistics.h"

namespace Rhyth {

namespace {

// Steps of the integrals per 1/T: the periodogram varies on 1/T.
constexpr double kStepsPerInverseSpan = 6;
// Cells the sums reach: within 1e-9 of Σ|z| of the direct sums, where the integrals need 1e-4.
constexpr int kIntegralReach = 10;
// The most steps of the integral per interval: a series whose intervals cover less than a
// sixteenth of their span would otherwise cost as the recording's every beat.
constexpr double kMostStepsPerInterval = 16;

}  // namespace

ShownFrequencies FrequenciesShown(const double* t, const double* rr, DWORD n) {
  const double span = t[n - 1] - t[0];
  return {1 / (4 * span), 1 / (2 * ExactMedian(rr, n))};
}

double SeriesVariance(const double* z, DWORD n) {
  double mean = 0;
  for (DWORD i = 0; i < n; ++i) mean += z[i];
  mean /= n;
  double sum = 0;
  for (DWORD i = 0; i < n; ++i) sum += (z[i] - mean) * (z[i] - mean);
  return sum / n;
}

PeriodogramIntegrals IntegratePeriodogram(const TimedWeights& z, const ShownFrequencies& shown,
                                          const std::vector<IntegralRange>& bands) {
  PeriodogramIntegrals integrals{0, std::vector<double>(bands.size(), 0.0)};
  if (!(shown.highest > shown.lowest)) return integrals;
  const double span = z.times[z.count - 1] - z.times[0];
  const double step = std::max(1 / (kStepsPerInverseSpan * span),
                               shown.highest / (kMostStepsPerInterval * z.count));
  // Multiples of the step from one below the lowest frequency shown (0 Hz at the least) to two
  // above the highest: each interval's cubic reaches a step beyond it.
  const double firstStep = std::max(0.0, std::floor(shown.lowest / step) - 1);
  const double lastStep = std::ceil(shown.highest / step) + 2;
  std::vector<IntegralRange> ranges{{shown.lowest, shown.highest}};
  for (const IntegralRange& band : bands) {
    ranges.push_back({std::max(band.low, shown.lowest), std::min(band.high, shown.highest)});
  }
  RunIntegrals run(firstStep * step, step, std::move(ranges));
  LombScargleRun(z, {firstStep * step, step, DWORD(lastStep - firstStep) + 1},
                 [&](DWORD, const double* values, DWORD count) { run.Add(values, count); },
                 kIntegralReach);
  integrals.shown = run.Of(0);
  for (std::size_t i = 0; i < bands.size(); ++i) integrals.bands[i] = run.Of(i + 1);
  return integrals;
}

double DensityScale(const double* t, const double* z, DWORD n, double origin,
                    const ShownFrequencies& shown) {
  return ScaleOf(z, n, IntegratePeriodogram({t, z, n, origin}, shown, {}).shown);
}

double ScaleOf(const double* z, DWORD n, double shownIntegral) {
  return shownIntegral > 0 ? SeriesVariance(z, n) / shownIntegral : 0.0;
}

}  // namespace Rhyth
