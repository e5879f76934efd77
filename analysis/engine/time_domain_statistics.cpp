/*
 * Keeps running sums, histograms and a count of large changes for the RR, change-of-RR and rate
 * series, and forms each figure from them only when it is read. FullPass rebuilds from whole
 * series the parts that the change flags name. AddBeat folds in one beat at a time between passes.
 * Both write the same fields, which the getters read. The pRRx threshold is stored only by a full
 * pass with the pRRx flag, and AddBeat reuses it; after Clear it is 0.
 */
#include "analysis/engine/time_domain_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/engine/undefined_figure.h"
#include "analysis/settings/change_flags.h"

namespace Rhyth {

namespace {

// Scott's rule over the n values binned.
double AutomaticBinWidth(double squaredDeviations, DWORD n) {
  // Sample variance; fewer than two values give a width of 0. Example: squared deviations of 0.09
  // over n = 10 give variance 0.01 and σ 0.1, so the width is 3.5·0.1/∛10 ≈ 0.162 s.
  const double variance = n < 2 ? 0.0 : squaredDeviations / (n - 1);
  return n == 0 ? 0.0 : 3.5 * std::sqrt(variance) / std::cbrt(double(n));
}

// Previous RR + RR of the pair an interval closes; NaN for an interval without a pair.
double PairSum(double rrValue, double deltaValue) { return 2 * rrValue - deltaValue; }

}  // namespace

bool ExceedsThreshold(double delta, double threshold) {
  const double size = std::fabs(delta);
  constexpr double kRounding = 1e-9;
  // The tolerance scales with the larger magnitude. At a threshold of 0.05 s, a change 1e-17 above
  // it stays within 5e-11 and does not count. A NaN change compares false, so it never counts.
  return size - threshold > kRounding * std::max(size, std::fabs(threshold));
}

double ExactMedian(const double* values, DWORD n) {
  if (n == 0) return 0;
  // The series is copied, so the caller's order is kept. nth_element leaves every value before the
  // middle no greater than it, so for an even count the lower middle value is the largest of that
  // first half. Example: {4, 1, 3, 2} gives a middle of 3 and a lower value of 2, so the median is
  // 2.5.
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
  rr = delta = rate = pairSum = {};
  intervalCount = changeCount = largeDifferenceCount = 0;
  threshold = medianRR = 0;
}

bool TimeDomainStatistics::FullPass(DWORD flags, const double* rrSeries,
                                    const double* deltaSeries, const double* rateSeries, DWORD n,
                                    const AnalysisParams& settings) {
  if (!(flags & kTimeDomainPass)) return false;
  intervalCount = n;
  // Counted on every pass, whatever the flags, because the delta histogram's automatic width and
  // the beat-to-beat figures divide by it.
  changeCount = DWORD(std::count_if(deltaSeries, deltaSeries + n,
                                    [](double d) { return !std::isnan(d); }));
  // The sums come before the histograms because an automatic bin width reads their squared
  // deviations. Without this step those deviations would be the previous pass's.
  if (flags & kChangeSums) {
    rr.Compute(rrSeries, n);
    delta.Compute(deltaSeries, n);
    rate.Compute(rateSeries, n);
    std::vector<double> sums(n);
    for (DWORD i = 0; i < n; ++i) sums[i] = PairSum(rrSeries[i], deltaSeries[i]);
    pairSum.Compute(sums.data(), n);
  }
  if (flags & kChangeHistograms) {
    // Only the low byte of the setting decides.
    const bool automatic = (settings.automaticBinWidth & 0xFF) != 0;
    rrHistogram.Build(rrSeries, n,
                      automatic ? AutomaticBinWidth(rr.squaredDeviations, n) : settings.binWidth);
    // This width is taken over the m changes that exist, not over the n intervals.
    deltaHistogram.Build(
        deltaSeries, n,
        automatic ? AutomaticBinWidth(delta.squaredDeviations, changeCount) : settings.binWidth);
  }
  if (flags & kChangePrrx) {
    // Stored before the count because CountLargeDifferences, and later AddBeat calls, read this
    // member.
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
  // While sampling, the median comes from the RR histogram and not from ExactMedian. The next full
  // pass with the pRRx flag replaces it with the exact median.
  medianRR = rrHistogram.Median(intervalCount);
  // An interval without a pair stops here: it adds to n and to the RR and rate sums, but not to m
  // or to any pair figure.
  if (std::isnan(deltaValue)) return;
  ++changeCount;
  delta.Add(deltaValue);
  pairSum.Add(PairSum(rrValue, deltaValue));
  deltaHistogram.Add(deltaValue);
  if (ExceedsThreshold(deltaValue, threshold)) ++largeDifferenceCount;
}

double TimeDomainStatistics::MeanRR() const {
  return intervalCount ? rr.sum / intervalCount : kUndefinedFigure;
}

double TimeDomainStatistics::MedianRR() const {
  return intervalCount ? medianRR : kUndefinedFigure;
}

double TimeDomainStatistics::SDRR() const {
  if (intervalCount < 2) return kUndefinedFigure;
  return std::sqrt(rr.squaredDeviations / (intervalCount - 1));
}

// A zero mean gives NaN, which readers pass on as the value.
double TimeDomainStatistics::CVRR() const { return SDRR() / MeanRR(); }

double TimeDomainStatistics::MeanRate() const {
  // The rate is kept per second, hence the factor of 60: a mean of 1.25 beats/s reads as 75 bpm.
  return intervalCount ? 60 * rate.sum / intervalCount : kUndefinedFigure;
}

double TimeDomainStatistics::SDRate() const {
  return intervalCount < 2 ? kUndefinedFigure
                           : 60 * std::sqrt(rate.squaredDeviations / (intervalCount - 1));
}

double TimeDomainStatistics::SDSD() const {
  if (changeCount < 2) return kUndefinedFigure;
  return std::sqrt(delta.squaredDeviations / (changeCount - 1));
}

double TimeDomainStatistics::RMSSD() const {
  // The root of the mean squared change over m, with no mean removed first.
  return changeCount ? std::sqrt(delta.sumOfSquares / changeCount) : kUndefinedFigure;
}

double TimeDomainStatistics::PRRx() const {
  // Example: k = 3 of m = 12 changes gives 25%.
  return changeCount ? 100.0 * largeDifferenceCount / changeCount : kUndefinedFigure;
}

// The spread of the Poincaré points across the line of identity: of (RR - previous RR) / √2.
double TimeDomainStatistics::SD1() const { return std::sqrt(0.5) * SDSD(); }

// Their spread along it: of (previous RR + RR) / √2, over the same points as SD1.
double TimeDomainStatistics::SD2() const {
  if (pairSum.count < 2) return kUndefinedFigure;
  // (previous RR + RR)/√2 has half the variance of the pair sum, hence the factor of 0.5.
  return std::sqrt(0.5 * pairSum.squaredDeviations / (pairSum.count - 1));
}

}  // namespace Rhyth
