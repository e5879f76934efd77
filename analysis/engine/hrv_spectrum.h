// The spectrum of the RR series: its spectral density on a grid up to the maximum frequency,
// the density's integration into total, VLF, LF and HF power, and the shares and ratio formed
// from them. Each grid frequency counts in one band at most: a band runs from its low edge up
// to, not including, its high edge, and the highest band (HF) includes its high edge, as the
// total includes the maximum frequency.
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
  // The spectral density in s²/Hz, one value per grid frequency (lomb_scargle.h): its sum
  // over a band times df is the band's power. NaN above the highest frequency shown, and
  // everywhere where the intervals cover less than half of their span.
  DoubleArray power;
  // Hz: half the inverse of the intervals' median, the highest frequency they show; undefined
  // without a periodogram.
  double highestShown = kUndefinedFigure;
  // The share of the span from the first beat analysed to the last that the intervals cover
  // (interval_coverage.h); undefined without a periodogram.
  double coverage = kUndefinedFigure;
  // Powers in s²; undefined (NaN) without a spectrum, or where the intervals cannot bear them.
  double total = kUndefinedFigure;
  double vlf = kUndefinedFigure;
  double lf = kUndefinedFigure;
  double hf = kUndefinedFigure;

  // No grid, no periodogram and undefined powers; the array keeps its capacity.
  void Clear();

  // Recomputes what the flags ask for (0x1 the periodogram and total power, 0x2 the bands) over
  // the RR series and its beat times; false when no spectrum flag is set. Fewer than three
  // intervals have no spectrum: the block is cleared.
  bool Pass(DWORD flags, const double* rr, const double* t, DWORD n,
            const SpectrumParams& settings);

  // Whether a band's high edge belongs to it.
  enum class Top { kExcluded, kIncluded };
  // df·Σ P_j over the grid frequencies of [lo, hi), or of [lo, hi] with the top included, that
  // have a density; NaN when none of them has one, 0 when the band holds no grid frequency.
  // An edge within rounding of a grid frequency lies on it.
  double BandPower(double lo, double hi, Top top) const;

  // The share of the band [lo, hi] (Hz) above the highest frequency shown: 0 to 1 (NaN
  // without a periodogram).
  double ShareAboveShown(double lo, double hi) const;

  FrequencyGrid Grid() const { return {df, first, power.GetCount()}; }

 private:
  // The band's power where the intervals bear it, else undefined.
  double ShownBandPower(double lo, double hi, Top top) const;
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
