// What a series of intervals at uneven beat times can show of its spectrum, and the scale that
// makes its Lomb-Scargle periodogram a spectral density. Over a span of T seconds (first beat
// time to last) holding n intervals, the lowest frequency the span resolves is a quarter of
// 1/T, and the highest the intervals show is their mean Nyquist frequency, n/(2T). The scale
// makes the periodogram's integral between the two equal to the variance of the series it was
// taken of, so that the power of a rhythm is that of its series, however many of its
// intervals entered the analysis, and slow trends below the periodogram's grid are counted
// where they lie. Plain functions of the caller's arrays.
#pragma once

#include "platform/win32/types.h"

namespace Rhyth {

struct ShownFrequencies {
  double lowest = 0;       // Hz: 1/(4T)
  double meanNyquist = 0;  // Hz: n/(2T)
};

// For n >= 2 times in ascending order that span more than 0 s.
ShownFrequencies FrequenciesShown(const double* t, DWORD n);

// The integral is the trapezoid rule over frequencies 1/(4T) apart, 2·kFrequenciesPerOctave
// of them, then kFrequenciesPerOctave to each octave above (each octave's step twice the one
// below), up to the mean Nyquist frequency, which closes it. Finer would not change a figure
// by more than a few parts in a thousand; a uniform step would take some hundred thousand
// frequencies on a day's record instead of a few thousand.
inline constexpr DWORD kFrequenciesPerOctave = 512;

// The factor c that makes c·L(f) a density (L unscaled, lomb_scargle.h, of z at times t counted
// from `origin`): the integral of c·L from the lowest frequency shown to the mean Nyquist
// frequency equals the variance of z, (1/n)·Σ(z_i - mean z)². For n >= 2 times as above; 0
// when L has no power there.
// Taken on several threads when the series is long; the same to the bit on any number.
double DensityScale(const double* t, const double* z, DWORD n, double origin);
// The same on at most `workers` threads.
double DensityScale(const double* t, const double* z, DWORD n, double origin, unsigned workers);

}  // namespace Rhyth
