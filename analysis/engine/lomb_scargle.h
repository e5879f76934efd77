// The Lomb-Scargle periodogram of the RR series over its unevenly spaced beat times, and the
// spectral density made of it.
#pragma once

#include <functional>

#include "analysis/engine/frequency_grid.h"
#include "analysis/engine/trigonometric_sums.h"

namespace Rhyth {

// The five sums of the periodogram at one frequency: YC = Σ z·cos ωt, YS = Σ z·sin ωt,
// CC = Σ cos² ωt, SS = Σ sin² ωt and CS = Σ cos ωt · sin ωt.
struct PeriodogramTerms {
  double yc, ys, cc, ss, cs;
};

// L = YC'²/CC' + YS'²/SS', the sums taken at the phase ωτ = atan(2·CS/(CC - SS))/2.
double LombScargleValue(const PeriodogramTerms& sums);

// The series the periodogram analyses: y less its trend line, times the window weights.
void DetrendAndWindow(DWORD windowType, const double* t, const double* y, DWORD n, double* z);

// Equally spaced frequencies: first + k·step (Hz), k = 0 .. count - 1.
struct FrequencyRun {
  double first = 0;
  double step = 0;
  DWORD count = 0;
};

// Hands on the periodogram L of the samples z at the times t (their weights, trigonometric_sums.h),
// as it is, unscaled, at every frequency of the run in order, a part at a time:
// take(k, values, m) gets L at frequencies k .. k + m - 1 of the run. The parts are at most
// 65536 frequencies long, so that a run of any length costs memory for that part only (64
// bytes per frequency of a part), and each costs a pass over the samples. The sums
// reach `reach` cells (trigonometric_sums.h): the full reach keeps L within 1e-9 of the
// direct formula.
using PeriodogramPart = std::function<void(DWORD first, const double* values, DWORD count)>;
void LombScargleRun(const TimedWeights& z, const FrequencyRun& run, const PeriodogramPart& take,
                    int reach = TrigonometricSums::kFullReach);

// Fills values[0 .. grid.count) with the periodogram L of z as it is, unscaled, over the
// times counted from `origin` (L does not depend on it; phases of times near 0 keep their
// precision). L is 0 at a frequency of 0.
void LombScargleValues(const double* t, const double* z, DWORD n, const FrequencyGrid& grid,
                       double origin, double* values);

// Fills density[0 .. grid.count) with `scale` times the periodogram L of z (as
// LombScargleValues), NaN at a grid frequency above `highestShown`: the density the spectrum
// shows.
void ScaledDensity(const TimedWeights& z, const FrequencyGrid& grid, double highestShown,
                   double scale, double* density);

// Fills density[0 .. grid.count) with the spectral density of the RR intervals y (s) ending at
// the beat times t, detrended and windowed, in s²/Hz: L scaled so that its integral over the
// frequencies the intervals show equals the variance of the series
// (spectral_density_scale.h). A grid frequency above the highest they show, half the inverse
// of their median, is NaN. Fewer than two samples, or samples at one time, have no
// spectrum: every value is 0.
void LombScarglePeriodogram(DWORD windowType, const double* t, const double* y, DWORD n,
                            const FrequencyGrid& grid, double* density);

}  // namespace Rhyth
