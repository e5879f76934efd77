// What the built-in sample's heart does besides beating at its mean rate: sudden changes of
// rate, pauses, premature beats and beats of another height, each at a time of the recording,
// premature ventricular beats at a share of all beats, and atrial fibrillation throughout. The sample's settings hold them; the
// beat schedule applies them as the heart reaches them.
#pragma once

#include <vector>

#include "host/recording/complex_shape.h"

namespace PendrelHost {

struct RateChange {
  double time;       // s: intervals that begin at or after it
  double heartRate;  // take this mean rate, in beats per minute
};

struct Pause {
  double time;    // s: the first interval that begins at or after it
  double length;  // lasts this long, in s
};

// The interval that begins with the first beat at or after `time` is cut to `coupling` of its
// length, so that the beat closing it comes early; a compensatory pause follows, which puts the
// beat after it where the rhythm would have put it.
struct PrematureBeat {
  double time;      // s
  double coupling;  // of the interval, above 0 and below 1
};

struct BeatHeight {
  double time;    // s: the first beat at or after it
  double factor;  // has its QRS complex this many times as tall
};

// A share of all beats comes early from foci in the ventricles, in runs of `run` beats: one
// alone, two (a couplet), three (a triplet). Each beat of a run comes `coupling` of the interval
// after the beat before it, and a compensatory pause follows the run, which puts the beat after
// it where the rhythm would have put it. The runs are spread evenly among the beats of the
// dominant rhythm: single beats at a share of a half come every other beat (bigeminy), at a
// third every third. Their shapes are taken in turn, so that several shapes make them
// multiform.
struct VentricularBeats {
  double share = 0.0;     // of all beats, from 0 to 0.5
  double coupling = 0.6;  // of the interval, above 0 and below 1
  int run = 1;            // beats, 1 or more
  std::vector<ComplexShape> shapes;  // at least one when the share is above 0
};

// Atrial fibrillation: the atria quiver instead of beating, so no P wave comes before a beat,
// the baseline carries fibrillatory waves, and the ventricles follow irregularly, each interval
// drawn afresh around the mean of its time with no rhythm to predict it from; no compensatory
// pause follows a premature beat.
struct AtrialFibrillation {
  bool present = false;
  double irregularity = 0.2;  // the intervals' standard deviation over their mean
  double shortest = 0.3;      // s: no interval is shorter
  double waves = 0.05;        // mV: amplitude of the fibrillatory waves
};

struct RhythmEvents {
  std::vector<RateChange> rateChanges;
  std::vector<Pause> pauses;
  std::vector<PrematureBeat> prematureBeats;
  std::vector<BeatHeight> beatHeights;
  VentricularBeats ventricular;
  AtrialFibrillation fibrillation;
};

}  // namespace PendrelHost
