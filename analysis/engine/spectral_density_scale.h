// What a series of intervals at uneven beat times can show of its spectrum, and the scale that
// makes its Lomb-Scargle periodogram a spectral density. Over a span of T seconds (first beat
// time to last) the lowest frequency the span resolves is a quarter of 1/T, and the highest the
// intervals show is half the inverse of their typical (median) interval: between the gaps that
// left-out intervals leave, the series is still sampled once an interval. The scale makes the
// periodogram's integral between the two equal to the variance of the series it was taken of,
// so that the power of a rhythm is that of its series, however many of its intervals entered
// the analysis, and slow trends below the periodogram's grid are counted where they lie. Plain
// functions of the caller's arrays.
#pragma once

#include "platform/win32/types.h"

namespace Rhyth {

struct ShownFrequencies {
  double lowest = 0;   // Hz: 1/(4T)
  double highest = 0;  // Hz: 1/(2·median interval)
};

// For n >= 2 times in ascending order that span more than 0 s, with the n intervals `rr` (s)
// that end at them.
ShownFrequencies FrequenciesShown(const double* t, const double* rr, DWORD n);

// The factor c that makes c·L(f) a density (L unscaled, lomb_scargle.h, of z at times t; L
// does not depend on the origin the times are counted from, and `origin` near their middle
// keeps the phases' precision): the integral of c·L from the lowest frequency shown to the
// highest equals the variance of z, (1/n)·Σ(z_i - mean z)². For n >= 2 times as above; 0 when L
// has no power there.
//
// The integral is the trapezoid rule over the lowest frequency, the multiples of 1/(2T) between
// the two, and the highest. The periodogram of n samples over T seconds varies on a scale of
// 1/T, so that step follows every peak, however narrow: on series of 30 minutes to a day with
// peaks 0.01 to 0.03 Hz wide, whole or with a fifth of the intervals left out, it is within
// 1e-4 of the integral at a step of 1/(8T) (2e-5 at most measured, 4e-8 on a day). The sums of
// the periodogram at the some T/(median interval) multiples come from one Fourier transform
// (trigonometric_sums.h) of a grid of G cells, the power of two at or above 4 times their
// number: no thread, and on a day's 106,560 intervals about 0.85 of the periodogram's cost on
// 500 frequencies. The cost grows as n·log n, in steps where G doubles. Where the intervals
// cover less than a sixteenth of the span, the step grows so that there are at most 16·n of
// them.
double DensityScale(const double* t, const double* z, DWORD n, double origin,
                    const ShownFrequencies& shown);

}  // namespace Rhyth
