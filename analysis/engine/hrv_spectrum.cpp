#include "analysis/engine/hrv_spectrum.h"

#include <algorithm>
#include <cmath>

#include "analysis/engine/interval_coverage.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/spectral_density_scale.h"
#include "analysis/engine/undefined_figure.h"
#include "analysis/settings/change_flags.h"

namespace Rhyth {

namespace {

// Band edges come in hertz from the settings and the grid steps are their quotients (0.04 Hz
// over steps of 0.5/500 Hz is 40 steps up to rounding): an edge this close to a grid frequency,
// in steps, is on it.
constexpr double kOnGrid = 1e-9;

// A line fitted through two intervals leaves nothing to analyse: a spectrum needs three.
constexpr DWORD kFewestSpectrumIntervals = 3;

// x clamped to [0, count]; NaN (no frequency step) counts as 0.
DWORD ClampedIndex(double x, DWORD count) {
  if (!(x > 0)) return 0;
  return x >= count ? count : static_cast<DWORD>(x);
}

// part/whole, undefined where the whole is no power at all.
double ShareOf(double part, double whole) { return whole == 0 ? kUndefinedFigure : part / whole; }

}  // namespace

void Spectrum::Clear() {
  df = 0;
  first = 0;
  power.RemoveAll();
  highestShown = coverage = total = vlf = lf = hf = kUndefinedFigure;
}

bool Spectrum::Pass(DWORD flags, const double* rr, const double* t, DWORD n,
                    const SpectrumParams& settings) {
  if (!(flags & kSpectrumPass)) return false;
  if (n < kFewestSpectrumIntervals) {
    Clear();
    return true;
  }
  if (flags & kChangePeriodogram) {
    // Without frequencies the grid stays as it was; the bands are still integrated over it.
    if (const DWORD frequencies = settings.frequencyCount) {
      df = settings.maxFrequency / frequencies;
      first = 1;
      if (power.GetCount() != frequencies) {
        power.RemoveAll();
        power.SetSize(frequencies);
      }
      LombScarglePeriodogram(settings.window, t, rr, n, Grid(), power.begin());
      highestShown = FrequenciesShown(t, rr, n).highest;
      coverage = IntervalCoverage(t, rr, n);
      // Where the gaps outweigh the intervals, they, not the rhythm, would shape the density.
      if (!(coverage >= kLeastCoverageForPowers)) {
        std::fill(power.begin(), power.end(), kUndefinedFigure);
      }
    }
  }
  if (flags & kChangeSpectrumBands) {
    vlf = ShownBandPower(settings.vlfLow, settings.vlfHigh, Top::kExcluded);
    lf = ShownBandPower(settings.lfLow, settings.lfHigh, Top::kExcluded);
    hf = ShownBandPower(settings.hfLow, settings.hfHigh, Top::kIncluded);
  }
  const bool everyBand = !std::isnan(vlf) && !std::isnan(lf) && !std::isnan(hf);
  total = everyBand ? BandPower(0, settings.maxFrequency, Top::kIncluded) : kUndefinedFigure;
  return true;
}

double Spectrum::ShownBandPower(double lo, double hi, Top top) const {
  if (!(coverage >= kLeastCoverageForPowers)) return kUndefinedFigure;
  if (!(1 - ShareAboveShown(lo, hi) >= kLeastShareOfBandShown)) return kUndefinedFigure;
  return BandPower(lo, hi, top);
}

double Spectrum::ShareAboveShown(double lo, double hi) const {
  if (!(hi > lo)) return lo > highestShown ? 1.0 : 0.0;
  return std::clamp((hi - highestShown) / (hi - lo), 0.0, 1.0);
}

double Spectrum::BandPower(double lo, double hi, Top top) const {
  const DWORD count = power.GetCount();
  // Grid index j is frequency (first + j)·df: i0 is the first at or above lo, i1 the first
  // at or above hi (above it with the top included).
  const DWORD i0 = ClampedIndex(std::ceil(lo / df - first - kOnGrid), count);
  const double last = hi / df - first;
  const DWORD i1 = ClampedIndex(
      top == Top::kIncluded ? std::floor(last + kOnGrid) + 1 : std::ceil(last - kOnGrid), count);
  if (i1 <= i0) return 0.0;
  double sum = 0;
  bool shown = false;
  for (DWORD j = i0; j < i1; ++j) {
    if (std::isnan(power[j])) continue;
    sum += power[j];
    shown = true;
  }
  return shown ? df * sum : kUndefinedFigure;
}

PowerShares SharesOf(const Spectrum& s) {
  const double aboveVlf = s.total - s.vlf;
  // The normalised units share LF and HF between them: neither is known without the other.
  const bool both = !std::isnan(s.lf) && !std::isnan(s.hf);
  return {100 * ShareOf(s.vlf, s.total),
          100 * ShareOf(s.lf, s.total),
          100 * ShareOf(s.hf, s.total),
          both ? 100 * ShareOf(s.lf, aboveVlf) : kUndefinedFigure,
          both ? 100 * ShareOf(s.hf, aboveVlf) : kUndefinedFigure,
          ShareOf(s.lf, s.hf)};
}

}  // namespace Rhyth
