// Noise of the kinds that trouble QRS detectors in recordings of moving people, for the
// built-in sample: electrode motion (bursts of slow swings, of a QRS complex's size, as when a
// moving electrode's contact changes) and muscle noise (the broadband activity of skeletal
// muscle). Each kind is scaled to a signal-to-noise ratio as noise stress tests of detectors
// define it: the signal's power is that of a sine as tall, peak to peak, as the QRS complexes
// (its amplitude squared over 8), the noise's power its variance over the recording.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace PendrelHost {

inline constexpr double kNoStressNoise = std::numeric_limits<double>::infinity();

// Signal-to-noise ratios in dB; kNoStressNoise leaves a kind out.
struct StressNoise {
  double electrodeMotion = kNoStressNoise;
  double muscle = kNoStressNoise;

  bool Any() const { return electrodeMotion != kNoStressNoise || muscle != kNoStressNoise; }
};

// The noise of every kind asked for, one value per sample in mV, against complexes of
// `qrsPeakToPeak` mV. A seed repeats it.
std::vector<float> MakeStressNoise(const StressNoise& noise, int64_t samples, double sampleRate,
                                   double qrsPeakToPeak, uint64_t seed);

}  // namespace PendrelHost
