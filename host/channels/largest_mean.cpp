#include "host/channels/largest_mean.h"

namespace PendrelHost {

namespace {

// The largest running sum of `width` heights, the heights (0 for a NaN) first into `heights`.
// Built for processors with AVX2 and for any other, chosen when the program loads; there is
// nothing to fuse, and the results are the same. No comparison traps here, which lets the
// compiler take the heights four lanes at a time.
__attribute__((target_clones("avx2", "default"), optimize("no-trapping-math")))
double LargestSum(const float* samples, std::size_t count, float floor, std::size_t width,
                  double* heights) {
  for (std::size_t i = 0; i < count; ++i) {
    heights[i] = samples[i] == samples[i] ? double(samples[i]) - double(floor) : 0.0;
  }
  double sum = 0.0;
  for (std::size_t i = 0; i < width; ++i) sum += heights[i];
  double largest = sum;
  // Four sums a turn of the loop: the sums follow one another, only the loop's own count is less.
#pragma GCC unroll 4
  for (std::size_t end = width; end < count; ++end) {
    sum += heights[end] - heights[end - width];
    largest = sum > largest ? sum : largest;
  }
  return largest;
}

}  // namespace

double LargestMean(std::span<const float> samples, float floor, std::size_t width,
                   std::vector<double>& heights) {
  heights.resize(samples.size());
  return LargestSum(samples.data(), samples.size(), floor, width, heights.data()) /
         static_cast<double>(width);
}

}  // namespace PendrelHost
