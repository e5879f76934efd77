/*
 * Computes the spectrum's band powers, and optionally its shown density, from the RR series in one
 * pass. Pass first detrends and windows the series, then finds the highest frequency shown and the
 * interval coverage. Only when coverage reaches one half does it integrate the periodogram over
 * four bands (VLF, LF, HF and 0 Hz to the maximum) and derive the density scale from the shown
 * integral. ShowDensity fills the grid. ShownBandPower gates each band on coverage and on the
 * share of the band that lies below the highest frequency shown, which ShareAboveShown measures.
 * SharesOf then forms percentages, normalised units and LF/HF from the finished powers.
 */
#include "analysis/engine/hrv_spectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/engine/interval_coverage.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/spectral_density_scale.h"
#include "analysis/engine/undefined_figure.h"
#include "analysis/settings/change_flags.h"

namespace Rhyth {

namespace {

// A line fitted through two intervals leaves nothing to analyse: a spectrum needs three.
constexpr DWORD kFewestSpectrumIntervals = 3;

// part/whole, undefined where the whole is no power at all.
double ShareOf(double part, double whole) { return whole == 0 ? kUndefinedFigure : part / whole; }

}  // namespace

Spectrum& Spectrum::operator=(const Spectrum& other) {
  df = other.df;
  first = other.first;
  CopyValues(power, other.power);
  highestShown = other.highestShown;
  coverage = other.coverage;
  total = other.total;
  vlf = other.vlf;
  lf = other.lf;
  hf = other.hf;
  return *this;
}

void Spectrum::Clear() {
  df = 0;
  first = 0;
  power.RemoveAll();
  highestShown = coverage = total = vlf = lf = hf = kUndefinedFigure;
}

bool Spectrum::Pass(DWORD flags, const double* rr, const double* t, DWORD n,
                    const SpectrumParams& settings) {
  if (!(flags & kSpectrumPass)) return false;
  // Beats all at one time would make the coverage divide by a zero span, and fewer than three
  // intervals leave nothing once the trend line is removed.
  if (n < kFewestSpectrumIntervals || !(t[n - 1] > t[0])) {
    Clear();
    return true;
  }
  std::vector<double> z(n);
  DetrendAndWindow(settings.window, t, rr, n, z.data());
  // Times from the middle of the span: phases of large times would lose their precision.
  const TimedWeights series{t, z.data(), n, (t[0] + t[n - 1]) / 2};
  const ShownFrequencies shown = FrequenciesShown(t, rr, n);
  highestShown = shown.highest;
  coverage = IntervalCoverage(t, rr, n);
  // Where the gaps outweigh the intervals, they, not the rhythm, would shape the density.
  const bool covered = coverage >= kLeastCoverageForPowers;
  // These stay undefined when coverage falls short, so scale times any band stays NaN.
  PeriodogramIntegrals integrals{0, std::vector<double>(4, kUndefinedFigure)};
  double scale = kUndefinedFigure;
  if (covered) {
    integrals = IntegratePeriodogram(series, shown,
                                     {{settings.vlfLow, settings.vlfHigh},
                                      {settings.lfLow, settings.lfHigh},
                                      {settings.hfLow, settings.hfHigh},
                                      {0, settings.maxFrequency}});
    scale = ScaleOf(z.data(), n, integrals.shown);
  }
  // Without the periodogram flag the grid and its density keep their earlier values, and only the
  // band powers are refreshed.
  if (flags & kChangePeriodogram) ShowDensity(series, shown, scale, settings);
  vlf = ShownBandPower(settings.vlfLow, settings.vlfHigh, scale * integrals.bands[0]);
  lf = ShownBandPower(settings.lfLow, settings.lfHigh, scale * integrals.bands[1]);
  hf = ShownBandPower(settings.hfLow, settings.hfHigh, scale * integrals.bands[2]);
  const bool everyBand = !std::isnan(vlf) && !std::isnan(lf) && !std::isnan(hf);
  // Band 3 spans 0 Hz to the maximum frequency, but it counts only once all three bands are
  // defined.
  total = everyBand ? scale * integrals.bands[3] : kUndefinedFigure;
  return true;
}

void Spectrum::ShowDensity(const TimedWeights& series, const ShownFrequencies& shown,
                           double scale, const SpectrumParams& settings) {
  const DWORD frequencies = settings.frequencyCount;
  if (!frequencies) return;
  // With first at 1 the last grid point lands on the maximum: for 0.5 Hz and 256 frequencies, df
  // is 0.5/256 and (1 + 255)·df is 0.5 Hz.
  df = settings.maxFrequency / frequencies;
  first = 1;
  if (power.GetCount() != frequencies) {
    power.RemoveAll();
    power.SetSize(frequencies);
  }
  if (std::isnan(scale)) {
    std::fill(power.begin(), power.end(), kUndefinedFigure);
    return;
  }
  ScaledDensity(series, Grid(), shown.highest, scale, power.begin());
}

double Spectrum::ShownBandPower(double lo, double hi, double bandPower) const {
  if (!(coverage >= kLeastCoverageForPowers)) return kUndefinedFigure;
  // The negated comparison also turns a NaN share, from an undefined highest frequency, into an
  // undefined power.
  if (!(1 - ShareAboveShown(lo, hi) >= kLeastShareOfBandShown)) return kUndefinedFigure;
  return bandPower;
}

double Spectrum::ShareAboveShown(double lo, double hi) const {
  // A band with no width lies either wholly above the highest frequency shown or wholly within it.
  if (!(hi > lo)) return lo > highestShown ? 1.0 : 0.0;
  // For example, a band of 0.15-0.4 Hz with 0.35 Hz shown gives 0.05/0.25 = 0.2 above, so the
  // power stands. The clamp keeps a band entirely on one side at 0 or 1.
  return std::clamp((hi - highestShown) / (hi - lo), 0.0, 1.0);
}

PowerShares SharesOf(const Spectrum& s) {
  // This is the whole the normalised units divide by, and a NaN in either power carries through to
  // it.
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
