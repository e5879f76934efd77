#include "analysis/engine/time_domain_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/settings/change_flags.h"

namespace Rhyth {

namespace {

// Scott's rule over the n values binned.
double AutomaticBinWidth(double squaredDeviations, DWORD n) {
  const double variance = n < 2 ? 0.0 : squaredDeviations / (n - 1);
  return n == 0 ? 0.0 : 3.5 * std::sqrt(variance) / std::cbrt(double(n));
}

}  // namespace

bool ExceedsThreshold(double delta, double threshold) {
  const double size = std::fabs(delta);
  constexpr double kRounding = 1e-9;
  return size - threshold > kRounding * std::max(size, std::fabs(threshold));
}

double ExactMedian(const double* values, DWORD n) {
  if (n == 0) return 0;
  std::vector<double> sorted(values, values + n);
  const auto middle = sorted.begin() + n / 2;
  std::nth_element(sorted.begin(), middle, sorted.end());
  if (n % 2) return *middle;
  const double below = *std::max_element(sorted.begin(), middle);
  return (below + *middle) / 2;
}

void TimeDomainStatistics::Clear() {
  rrHistogram.Clear();
  deltaHistogram.Clear();
  rr = delta = rate = {};
  intervalCount = changeCount = largeDifferenceCount = 0;
  threshold = medianRR = 0;
}

bool TimeDomainStatistics::FullPass(DWORD flags, const double* rrSeries,
                                    const double* deltaSeries, const double* rateSeries, DWORD n,
                                    const AnalysisParams& settings) {
  if (!(flags & kTimeDomainPass)) return false;
  intervalCount = n;
  changeCount = DWORD(std::count_if(deltaSeries, deltaSeries + n,
                                    [](double d) { return !std::isnan(d); }));
  if (flags & kChangeSums) {
    rr.Compute(rrSeries, n);
    delta.Compute(deltaSeries, n);
    rate.Compute(rateSeries, n);
  }
  if (flags & kChangeHistograms) {
    const bool automatic = (settings.automaticBinWidth & 0xFF) != 0;
    rrHistogram.Build(rrSeries, n,
                      automatic ? AutomaticBinWidth(rr.squaredDeviations, n) : settings.binWidth);
    deltaHistogram.Build(
        deltaSeries, n,
        automatic ? AutomaticBinWidth(delta.squaredDeviations, changeCount) : settings.binWidth);
  }
  if (flags & kChangePrrx) {
    threshold = settings.prrxThreshold;
    CountLargeDifferences(deltaSeries, n);
    medianRR = ExactMedian(rrSeries, n);
  }
  return true;
}

void TimeDomainStatistics::CountLargeDifferences(const double* deltaSeries, DWORD n) {
  largeDifferenceCount = static_cast<DWORD>(std::count_if(
      deltaSeries, deltaSeries + n, [this](double d) { return ExceedsThreshold(d, threshold); }));
}

void TimeDomainStatistics::AddBeat(double rrValue, double deltaValue, double rateValue) {
  ++intervalCount;
  rr.Add(rrValue);
  rate.Add(rateValue);
  rrHistogram.Add(rrValue);
  medianRR = rrHistogram.Median(intervalCount);
  if (std::isnan(deltaValue)) return;
  ++changeCount;
  delta.Add(deltaValue);
  deltaHistogram.Add(deltaValue);
  if (ExceedsThreshold(deltaValue, threshold)) ++largeDifferenceCount;
}

double TimeDomainStatistics::MeanRR() const {
  return intervalCount ? rr.sum / intervalCount : 0;
}

double TimeDomainStatistics::SDRR() const {
  return intervalCount < 2 ? 0 : std::sqrt(rr.squaredDeviations / (intervalCount - 1));
}

// A zero mean gives NaN, which readers pass on as the value.
double TimeDomainStatistics::CVRR() const { return SDRR() / MeanRR(); }

double TimeDomainStatistics::MeanRate() const {
  return intervalCount ? 60 * rate.sum / intervalCount : 0;
}

double TimeDomainStatistics::SDRate() const {
  return intervalCount < 2 ? 0 : 60 * std::sqrt(rate.squaredDeviations / (intervalCount - 1));
}

double TimeDomainStatistics::SDSD() const {
  return changeCount < 2 ? 0 : std::sqrt(delta.squaredDeviations / (changeCount - 1));
}

double TimeDomainStatistics::RMSSD() const {
  return changeCount ? std::sqrt(delta.sumOfSquares / changeCount) : 0;
}

double TimeDomainStatistics::PRRx() const {
  return changeCount ? 100.0 * largeDifferenceCount / changeCount : 0;
}

double TimeDomainStatistics::SD1() const { return std::sqrt(0.5) * SDSD(); }

double TimeDomainStatistics::SD2() const {
  if (intervalCount < 2) return 0;
  const double sdsd = SDSD();
  const double spread = 2 * rr.squaredDeviations / (intervalCount - 1);
  const double offAxis = 0.5 * sdsd * sdsd;
  const double term = spread - offAxis;
  if (term >= 0) return std::sqrt(term);
  // The two parts are equal for a rhythm without spread along the line of identity (an even
  // run of alternating intervals), and the sums over the intervals they are formed from round
  // their difference by a few units of the last place of the intervals' sum of squares, either
  // way: that is 0. Further below, SD2 has no value.
  constexpr double kRoundingUnits = 4;
  const double rounding =
      kRoundingUnits * std::numeric_limits<double>::epsilon() * rr.sumOfSquares;
  return -term <= rounding ? 0.0 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace Rhyth
