// What a series of intervals at uneven beat times can show of its spectrum, the integrals of its
// Lomb-Scargle periodogram over the frequencies it shows and over bands of them, and the scale
// that makes the periodogram a spectral density. Over a span of T seconds (first beat time to
// last) the lowest frequency the span resolves is a quarter of 1/T, and the highest the
// intervals show is half the inverse of their typical (median) interval: between the gaps that
// left-out intervals leave, the series is still sampled once an interval. The scale makes the
// periodogram's integral between the two equal to the variance of the series it was taken of,
// so that the power of a rhythm is that of its series, however many of its intervals entered
// the analysis, and slow trends below any grid are counted where they lie. Plain functions of
// the caller's arrays.
#pragma once

#include <vector>

#include "analysis/engine/run_integrals.h"
#include "analysis/engine/trigonometric_sums.h"

namespace Rhyth {

struct ShownFrequencies {
  double lowest = 0;   // Hz: 1/(4T)
  double highest = 0;  // Hz: 1/(2·median interval)
};

// For n >= 2 times in ascending order that span more than 0 s, with the n intervals `rr` (s)
// that end at them.
ShownFrequencies FrequenciesShown(const double* t, const double* rr, DWORD n);

// The integrals of the periodogram L (unscaled, lomb_scargle.h) of z over the frequencies
// shown, and over each of `bands` (Hz) where it lies within them: 0 for a band that does not.
// For n >= 2 times as above.
//
// The periodogram of n samples over T seconds varies on a scale of 1/T, and its peaks, however
// narrow, are no narrower: the integrals take it on a step of 1/(6T), from a step below the
// lowest frequency shown (0 Hz at the least) to two above the highest, whatever grid the
// spectrum is shown on, by the cubic through each step's four nearest values
// (run_integrals.h). On the 16 half-hour records of the shared mitdb-dev data (their
// reference beats, normal to normal) the integral over the frequencies shown is within 1.2e-4
// of the same rule on a step of 1/(32T), and each band within 4e-4; the trapezoid rule on a
// step of 1/(2T) errs by up to 2.4e-2 there, at the lowest frequencies, where the periodogram
// is largest and steepest. The values come a part at a time from Fourier transforms
// (lomb_scargle.h): no thread, and memory for one part only. Where the intervals cover less
// than a sixteenth of the span, the step grows so that there are at most 16·n of them.
struct PeriodogramIntegrals {
  double shown = 0;
  std::vector<double> bands;
};
PeriodogramIntegrals IntegratePeriodogram(const TimedWeights& z, const ShownFrequencies& shown,
                                          const std::vector<IntegralRange>& bands);

// The factor c that makes c·L(f) a density (L unscaled, of z at times t; L does not depend on
// the origin the times are counted from, and `origin` near their middle keeps the phases'
// precision): the integral of c·L from the lowest frequency shown to the highest equals the
// variance of z, (1/n)·Σ(z_i - mean z)². For n >= 2 times as above; 0 when L has no power there.
double DensityScale(const double* t, const double* z, DWORD n, double origin,
                    const ShownFrequencies& shown);

// The factor DensityScale gives, from the integral of L over the frequencies shown.
double ScaleOf(const double* z, DWORD n, double shownIntegral);

// The variance of z as DensityScale takes it.
double SeriesVariance(const double* z, DWORD n);

}  // namespace Rhyth
