// The largest mean of a number of consecutive samples' heights above a floor: how high a hump of
// the QRS envelope stands once smoothed, as the beat peak selector weighs peaks.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace PendrelHost {

// Of every run of `width` consecutive samples (width > 0, no more than there are), the mean of
// their heights above `floor`, a NaN (a gap) counting as the floor: the largest. The runs are
// summed as one running sum from the first, a sample entering as the one `width` before it
// leaves. `heights` is working storage.
double LargestMean(std::span<const float> samples, float floor, std::size_t width,
                   std::vector<double>& heights);

}  // namespace PendrelHost
