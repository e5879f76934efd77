// The waves of the built-in sample's dynamical ECG model (after McSharry, Clifford, Tarassenko
// and Smith, IEEE Trans Biomed Eng 50:289-294, 2003). Each wave is a Gaussian bump of a height
// in mV at a position on a clock, and the ECG's value z follows
//   dz/dt = (clock speed) * (slope of the waves on their clock) - (z - baseline),
// so that z draws the waves at their heights whatever the clocks' speeds. The P and T waves
// run on the cardiac phase (radians, 0 at the R wave, once round per RR interval), so they
// stretch and shrink with the heart's rate as in the published model. The waves of a QRS
// complex run on the QRS clock: time from the beat in units of its complex's duration, so that
// a complex keeps its duration at any rate, as a real one does, and the R wave keeps the sharp
// peak of a recorded one. Each form of complex (complex_shape.h) has its own waves, its main
// wave at the beat's time and pointing up. A shape's second wave comes after the main wave:
// the main wave is the first of the complex's large deflections, where a beat is marked.
#pragma once

#include "host/recording/complex_shape.h"

namespace PendrelHost {

// The heights of the P and T waves in mV, of a beat of the dominant rhythm.
inline constexpr double kPWaveHeight = 0.15;
inline constexpr double kTWaveHeight = 0.3;
// A ventricular or paced complex's T wave points against its main wave, this many times the
// complex's height.
inline constexpr double kDiscordantTWave = -0.35;

// d/dphase of the P and T waves' sum, in mV per radian, for waves of the given heights.
double PAndTSlope(double phase, double pHeight, double tHeight);

// d/doffset of the sum of a shape's waves (its form's and its second wave), in mV per QRS
// duration, `offset` QRS durations from the beat, at height 1: the shape's height and the
// beat's scale it.
double QrsSlope(const ComplexShape& shape, double offset);

// A complex's waves lie within this many QRS durations of its beat (their Gaussians have fallen
// below a millionth of their heights beyond it); less than one for every form.
double QrsReach(const ComplexShape& shape);

// The peak-to-peak amplitude of a shape's complex at height 1, in mV.
double QrsPeakToPeak(const ComplexShape& shape);

// The main wave's peak lies within this many QRS durations of its beat's time.
inline constexpr double kRWaveHalfWidth = 0.2;

// A paced complex's spike begins this many QRS durations before the beat.
inline constexpr double kPacingLead = 0.6;
// The area of the pacing pulse that lies between `from` and `to` seconds after the pulse began,
// in mV s: a rectangular pulse of a pacemaker's usual width, as it reaches the skin.
double PacingPulseArea(double from, double to);

}  // namespace PendrelHost
