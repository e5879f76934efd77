/*
 * Computes the full scale ranges of the analysis plots from a PlotOptionSource and the series'
 * enumerators. Each function starts from the series' own data range unless the host is busy. Where
 * that gives nothing, it falls back to fixed ranges or ranges taken from the settings, then adds a
 * 5% margin. Ranges are written top end first, as in {count, 0}. The option writers call these
 * functions, and SpectrumView also uses one for its default ranges, so the text's full range and
 * the view's default agree.
 */
#include "views/options/full_ranges.h"

#include <algorithm>
#include <cmath>

namespace Rhyth {

namespace {

constexpr double kMilli = 1000.0;
constexpr double kMargin = 0.05;

// Zero for a null enumerator or a failed count, so callers treat both like an empty series.
DWORD CountOf(IEtchEnumInfo* info) {
  DWORD count = 0;
  if (info && FAILED(info->GetCount(&count))) count = 0;
  return count;
}

// The data range of a series; (0, 0) without data or with an end that is not finite.
ViewRange DataRangeOf(IEtchEnumInfo* info) {
  ViewRange range;
  // Only S_OK counts: any other success code, like a failure, gives the empty range.
  if (info && info->GetRange(&range.min, &range.max) == S_OK &&
      std::isfinite(range.min) && std::isfinite(range.max)) {
    return range;
  }
  return {};
}

void WidenBothEnds(ViewRange& range) {
  // A zero-width range, such as a single value or the empty range, is left as it is.
  if (range.max == range.min) return;
  // E.g. 600 to 1000 ms gives a margin of 20, so the range becomes 580 to 1020.
  const double margin = kMargin * (range.max - range.min);
  range.max += margin;
  range.min -= margin;
}

void RaiseTop(ViewRange& range) {
  // Only the top grows, so a bottom of 0 (counts, power) stays at the axis.
  if (range.max != range.min) range.max += kMargin * (range.max - range.min);
}

ViewRange RRLimitsMs(const Settings& settings) {
  // The limits are held in seconds, and the high limit comes first because ranges list their top
  // end first.
  return {settings.classifier.rrHigh * kMilli, settings.classifier.rrLow * kMilli};
}

}  // namespace

void TachogramFullRange(const PlotOptionSource& source, IEtchEnumInfo* info, ViewRange& x,
                        ViewRange& y) {
  DWORD count = CountOf(info);
  y = {};
  if (source.busy) {
    // While busy, the count is rounded up to the next multiple of 500, always strictly above it:
    // 1234 gives 1500, 1000 gives 1500, 0 gives 500. y keeps no data range and so falls back to
    // the RR limits.
    count = (count / 500 + 1) * 500;
  } else {
    y = DataRangeOf(info);
  }
  if (y.IsNone()) y = RRLimitsMs(*source.settings);
  if (count == 0) count = 500;
  // Interval numbers run from 0 to the count, and an empty series still gets an axis of 0 to 500.
  x = {double(count), 0.0};
  WidenBothEnds(y);
}

void SpectrumFullRange(const PlotOptionSource& source, IEtchEnumInfo* info, ViewRange& x,
                       ViewRange& y) {
  DWORD count = 0;
  y = {};
  if (!source.busy) {
    count = CountOf(info);
    y = DataRangeOf(info);
  }
  const double df = source.spectrum.step;
  const double k = source.spectrum.first;
  x = {};
  // Bin j lies at (first + j)·df, so the last of count bins is at (count − 1 + first)·df: df 0.01,
  // first 2 and count 100 give 0.02 to 1.01 Hz.
  if (df > 0) x = {(double(count) - 1 + k) * df, k * df};
  // With no frequency step, while busy, or when x came out empty, the axis spans 0 to the maximum
  // frequency setting.
  if (x.IsNone() || !(df > 0) || source.busy) x = {source.settings->spectrum.maxFrequency, 0.0};
  if (y.IsNone()) y = {500.0, 0.0};
  RaiseTop(y);
}

void HistogramFullRange(const PlotOptionSource& source, IEtchEnumInfo* info, ViewRange& x,
                        ViewRange& y, bool delta) {
  const BinnedSeries& bins = delta ? source.deltaHistogram : source.rrHistogram;
  DWORD count = 0;
  y = {};
  if (!source.busy) {
    count = CountOf(info);
    y = DataRangeOf(info);
  }
  x = {};
  if (!source.busy && bins.step > 0) {
    // The edges in ms of count bins starting at bin first: step 0.008 s, first 50 and count 20
    // give 400 to 560 ms.
    x = {(double(bins.first) + count) * bins.step * kMilli, bins.first * bins.step * kMilli};
  }
  // The delta histogram falls back to −200 to 200 ms; the RR histogram falls back to the
  // classifier's RR limits.
  if (x.IsNone()) x = delta ? ViewRange{200.0, -200.0} : RRLimitsMs(*source.settings);
  if (y.IsNone()) y = {delta ? 200.0 : 100.0, 0.0};
  // A count axis starts at 0: from the smallest count, the bars of that count would not show.
  y.min = 0.0;
  RaiseTop(y);
}

void ClassifierFullRange(const PlotOptionSource& source, IEtchEnumInfo* xInfo,
                         IEtchEnumInfo* yInfo, ViewRange& x, ViewRange& y) {
  const ClassifierLimits& limits = source.settings->classifier;
  const ViewRange boxX = RRLimitsMs(*source.settings);
  const ViewRange boxY{limits.complexityHigh, limits.complexityLow};
  ViewRange dataX, dataY;
  if (!source.busy) {
    dataX = DataRangeOf(xInfo);
    dataY = DataRangeOf(yInfo);
  }
  if (dataX.IsNone()) dataX = boxX;
  if (dataY.IsNone()) dataY = boxY;
  // Each axis is the union of the data range and the classifier box, so the whole box stays on the
  // axes whatever the data.
  x = {boxX.max <= dataX.max ? dataX.max : boxX.max, dataX.min <= boxX.min ? dataX.min : boxX.min};
  y = {boxY.max <= dataY.max ? dataY.max : boxY.max, dataY.min <= boxY.min ? dataY.min : boxY.min};
  WidenBothEnds(y);
  WidenBothEnds(x);
}

void PoincareFullRange(const PlotOptionSource& source, IEtchEnumInfo* xInfo,
                       IEtchEnumInfo* yInfo, ViewRange& x, ViewRange& y) {
  x = {};
  y = {};
  if (!source.busy) {
    x = DataRangeOf(xInfo);
    y = DataRangeOf(yInfo);
  }
  if (x.IsNone()) x = RRLimitsMs(*source.settings);
  if (y.IsNone()) y = RRLimitsMs(*source.settings);
  // Both axes show intervals, on one range: the line of identity is the diagonal, and the
  // SD1/SD2 ellipse (which few pairs make larger than their cloud) lies within the axes.
  ViewRange both{std::max(x.max, y.max), std::min(x.min, y.min)};
  const double mean = source.meanRR * kMilli;
  // The x extent of an ellipse with semi-axes sd1 and sd2 turned by 45°: sd1 0.02 s and sd2 0.05 s
  // give 0.0539 / √2 ≈ 38 ms, so the range covers mean ± 38 ms.
  const double reach = std::hypot(source.sd1, source.sd2) / std::sqrt(2.0) * kMilli;
  // Skipped while busy, and when the mean or the extent is NaN or infinite; the data's range then
  // stands alone.
  if (!source.busy && std::isfinite(mean) && std::isfinite(reach)) {
    both = {std::max(both.max, mean + reach), std::min(both.min, mean - reach)};
  }
  WidenBothEnds(both);
  // Both axes take the same widened range.
  x = both;
  y = both;
}

}  // namespace Rhyth
