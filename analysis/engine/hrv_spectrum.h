// The spectrum of the RR series: its spectral density shown on a grid up to the maximum
// frequency, the density's integral over each band (total, VLF, LF and HF power), and the
// shares and ratio formed from them. A band's power is the integral of the density over the
// band, taken on a step the span of the beats sets (spectral_density_scale.h), not a sum over
// the grid: the density of a span of T seconds varies on 1/T, which a grid coarser than that
// samples by chance, so that its sum would change by factors with the number of frequencies.
// The grid's number of frequencies sets only the points of the density shown and stored.
//
// What the intervals cannot bear is undefined (NaN), never a figure:
// - frequencies above the highest the intervals show (half the inverse of their median) have no
//   density; a band less than half of which lies below it has no power, and a band more of
//   which does has the power of its part below;
// - where the intervals cover less than half of the span of their beats, there is no density
//   and no band has a power: the gaps, not the rhythm, would make them;
// - Total Power, the total of every band within it, is defined only where VLF, LF and HF are.
#pragma once

#include "analysis/engine/double_array.h"
#include "analysis/engine/frequency_grid.h"
#include "analysis/engine/spectral_density_scale.h"
#include "analysis/engine/trigonometric_sums.h"
#include "analysis/engine/undefined_figure.h"
#include "analysis/settings/settings.h"

namespace Rhyth {

// The unit of spectral power: seconds squared.
inline constexpr char16_t kPowerUnitText[] = u"s\u00B2";
// The unit of the spectral density: seconds squared per hertz.
inline constexpr char16_t kDensityUnitText[] = u"s\u00B2/Hz";

// The least share of the span of the beats analysed that their intervals must cover for the
// band powers to be defined.
inline constexpr double kLeastCoverageForPowers = 0.5;
// The least share of a band that must lie below the highest frequency the intervals show for
// its power to be defined.
inline constexpr double kLeastShareOfBandShown = 0.5;

struct Spectrum {
  double df = 0;         // Hz
  LONG first = 0;        // grid index of the first frequency; 1 once computed
  // The spectral density in s²/Hz, one value per grid frequency (lomb_scargle.h), for the
  // views and the document. NaN above the highest frequency shown, and everywhere where the
  // intervals cover less than half of their span.
  DoubleArray power;
  // Hz: half the inverse of the intervals' median, the highest frequency they show; undefined
  // without a periodogram.
  double highestShown = kUndefinedFigure;
  // The share of the span from the first beat analysed to the last that the intervals cover
  // (interval_coverage.h); undefined without a periodogram.
  double coverage = kUndefinedFigure;
  // Powers in s², each the density's integral over its band (Total over 0 Hz to the maximum
  // frequency); undefined (NaN) without a spectrum, or where the intervals cannot bear them.
  double total = kUndefinedFigure;
  double vlf = kUndefinedFigure;
  double lf = kUndefinedFigure;
  double hf = kUndefinedFigure;

  Spectrum& operator=(const Spectrum& other);

  // No grid, no periodogram and undefined powers; the array keeps its capacity.
  void Clear();

  // Recomputes the powers over the RR series and its beat times, and with 0x1 of the flags the
  // density on the settings' grid too (0x2 alone: the bands' edges changed); false when no
  // spectrum flag is set. Fewer than three intervals have no spectrum: the block is cleared.
  // Without frequencies the grid and its density stay as they were.
  bool Pass(DWORD flags, const double* rr, const double* t, DWORD n,
            const SpectrumParams& settings);

  // The share of the band [lo, hi] (Hz) above the highest frequency shown: 0 to 1 (NaN
  // without a periodogram).
  double ShareAboveShown(double lo, double hi) const;

  FrequencyGrid Grid() const { return {df, first, power.GetCount()}; }

 private:
  // The density on the settings' grid: L of the series times `scale`, NaN above the highest
  // frequency shown and everywhere with an undefined scale.
  void ShowDensity(const TimedWeights& series, const ShownFrequencies& shown, double scale,
                   const SpectrumParams& settings);
  // `bandPower` where the intervals bear the band's power, else undefined.
  double ShownBandPower(double lo, double hi, double bandPower) const;
};

// The figures formed from the band powers. Each is undefined (NaN) where a power it is formed
// from is, or where its whole is no power at all: the percentages where Total is, the
// normalised units and LF/HF unless both LF and HF are.
struct PowerShares {
  double vlfPercent, lfPercent, hfPercent;  // 100·band/Total
  double lfNormalised, hfNormalised;        // 100·band/(Total - VLF)
  double lfToHf;                            // LF/HF
};
PowerShares SharesOf(const Spectrum& spectrum);

}  // namespace Rhyth
