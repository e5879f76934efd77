// The built-in sample recording: one ECG lead from a dynamical model after McSharry, Clifford,
// Tarassenko and Smith (IEEE Trans Biomed Eng 50:289-294, 2003), with a chosen mean rate, HRV
// spectrum, QRS duration and form, rhythm events (premature ventricular beats and their runs,
// atrial fibrillation among them), noise, baseline wander, mains interference, electrode motion
// and muscle noise and seed, at any sample rate. The true times of its beats are kept, so that
// detectors can be measured against them: each is the peak of its complex's main wave, up or
// down, the first of the complex's large deflections (ecg_model.h), where a beat is marked.
#pragma once

#include <cstdint>
#include <vector>

#include "host/recording/complex_shape.h"
#include "host/recording/recording.h"
#include "host/recording/rhythm_events.h"
#include "host/recording/rr_process.h"
#include "host/recording/stress_noise.h"

namespace PendrelHost {

struct SyntheticEcgSettings {
  double sampleRate = 1000.0;   // Hz
  double duration = 300.0;      // s
  double meanHeartRate = 60.0;  // beats per minute
  double heartRateStd = 1.0;    // beats per minute
  HrvSpectrum spectrum;
  double qrsDuration = 0.08;     // s
  // The form of the dominant rhythm's complexes: narrow, bundle-branch block or paced; and the
  // height of their second wave against their main wave (complex_shape.h), 0 for none.
  ComplexForm dominantForm = ComplexForm::kNarrow;
  double secondWave = 0.0;
  RhythmEvents rhythm;
  double noise = 0.01;           // mV, standard deviation of white measurement noise
  double baselineWander = 0.15;  // mV, amplitude of the baseline's swing with respiration
  double mains = 0.0;            // mV, amplitude of interference from the mains
  double mainsFrequency = 50.0;  // Hz
  StressNoise stress;
  uint64_t seed = 1;
};

struct SyntheticEcg {
  Recording recording;            // one closed record with one channel, "ECG" in mV
  // s from the record start: the peaks of the noise-free complexes' main waves
  std::vector<double> beatTimes;
  // Of each true beat: whether it is a premature ventricular beat.
  std::vector<bool> ventricular;
};

// Throws RecordingError for settings outside what a recording can hold.
SyntheticEcg MakeSyntheticEcg(const SyntheticEcgSettings& settings);

}  // namespace PendrelHost
