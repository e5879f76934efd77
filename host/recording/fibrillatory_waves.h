// The fibrillatory waves of atrial fibrillation for the built-in sample: the atria's unceasing,
// disorganised activity as it reaches the skin, a baseline that undulates at 4 to 9 Hz with no
// two cycles alike. Made once for the whole recording, one value per sample in mV.
#pragma once

#include <cstdint>
#include <vector>

#include "host/recording/seeded_random.h"

namespace PendrelHost {

// Waves as large as a sine of `amplitude` mV (the same standard deviation); a seed repeats them.
std::vector<float> MakeFibrillatoryWaves(double amplitude, int64_t samples, double sampleRate,
                                         SeededRandom random);

}  // namespace PendrelHost
