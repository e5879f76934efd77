// The spectrum of the RR series: its spectral density on a grid up to the maximum frequency,
// and the density's integration into total, VLF, LF and HF power. Each grid frequency counts
// in one band at most: a band runs from its low edge up to, not including, its high edge, and
// the highest band (HF) includes its high edge, as the total includes the maximum frequency.
// Frequencies above the intervals' mean Nyquist frequency have no density: a band wholly
// above it has no power (undefined), one partly above it the power of its part below.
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

struct Spectrum {
  double df = 0;         // Hz
  LONG first = 0;        // grid index of the first frequency; 1 once computed
  // The spectral density in s²/Hz, one value per grid frequency (lomb_scargle.h): its sum
  // over a band times df is the band's power. NaN above the mean Nyquist frequency.
  DoubleArray power;
  // Hz: half the number of intervals per second of their span, n/(2T), the highest frequency
  // they show; undefined without a periodogram.
  double meanNyquist = kUndefinedFigure;
  // Powers in s²; undefined (NaN) without a spectrum, or for a band the intervals cannot show.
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

  FrequencyGrid Grid() const { return {df, first, power.GetCount()}; }
};

}  // namespace Rhyth
