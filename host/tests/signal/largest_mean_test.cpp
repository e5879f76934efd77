// The largest mean of a run of samples above a floor, as the beat peak selector smooths a hump:
// which run it finds wherever that run lies, how gaps count, and that its running sum adds in
// the order a sample at a time would.
#include "host/channels/largest_mean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/recording/seeded_random.h"

namespace PendrelHost {
namespace {

constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

double LargestOf(const std::vector<float>& samples, float floor, std::size_t width) {
  std::vector<double> heights;
  return LargestMean(samples, floor, width, heights);
}

// Whole numbers sum exactly, so the running sum gives each run's mean exactly.
TEST(LargestMean, FindsTheHighestRunAtTheStartInTheMiddleAndAtTheEnd) {
  for (const std::size_t width : {1u, 3u, 8u, 75u}) {
    for (const std::size_t size : {width, width + 1, 9 * width + 5}) {
      for (const std::size_t at : {std::size_t(0), (size - width) / 2, size - width}) {
        std::vector<float> samples(size, 3.0f);
        for (std::size_t k = 0; k < width; ++k) samples[at + k] = 7.0f;
        EXPECT_EQ(LargestOf(samples, 1.0f, width), 6.0) << width << " " << size << " " << at;
      }
    }
  }
}

TEST(LargestMean, AGapCountsAsTheFloor) {
  std::vector<float> samples(40, 5.0f);
  for (const std::size_t at : {0u, 17u, 39u}) samples[at] = kGap;
  // The runs of four that miss the gaps stand 4 above the floor; those holding one, 3.
  EXPECT_EQ(LargestOf(samples, 1.0f, 4), 4.0);
  std::vector<float> gappy(40, kGap);
  gappy[20] = 9.0f;
  EXPECT_EQ(LargestOf(gappy, 1.0f, 4), 2.0);
}

// The sum a sample at a time, each entering as the one `width` before it leaves, as the mean
// is defined: the vectorised heights must not change a bit of it.
TEST(LargestMean, SumsAsOneRunningSumFromTheFirstSample) {
  SeededRandom random(83);
  for (const std::size_t size : {3u, 8u, 301u, 2000u}) {
    std::vector<float> samples(size);
    for (float& v : samples) v = float(random.Normal() * 100.0);
    if (size > 100) samples[size / 3] = kGap;
    const float floor = -250.0f;
    for (const std::size_t width : {1u, 3u, 75u}) {
      if (width > size) continue;
      const auto height = [&](std::size_t i) {
        return std::isnan(samples[i]) ? 0.0 : double(samples[i]) - double(floor);
      };
      double sum = 0.0;
      for (std::size_t i = 0; i < width; ++i) sum += height(i);
      double largest = sum;
      for (std::size_t end = width; end < size; ++end) {
        sum += height(end) - height(end - width);
        largest = std::max(largest, sum);
      }
      EXPECT_EQ(LargestOf(samples, floor, width), largest / double(width)) << size << " " << width;
    }
  }
}

}  // namespace
}  // namespace PendrelHost
