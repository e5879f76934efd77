// The recent samples the beat peak selector looks back on: copies and the lowest sample of any
// stretch, within one chunk or across several, gaps left aside.
#include "host/channels/sample_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/recording/seeded_random.h"

namespace PendrelHost {
namespace {

constexpr float kNoSample = std::numeric_limits<float>::quiet_NaN();

// The lowest number among values[from, to), +infinity where there is none.
float LowestNumber(const std::vector<float>& values, int64_t from, int64_t to) {
  float lowest = INFINITY;
  for (int64_t i = from; i < to; ++i) {
    if (!std::isnan(values[std::size_t(i)])) lowest = std::min(lowest, values[std::size_t(i)]);
  }
  return lowest;
}

// Samples from tick 1000 on, fed in pieces of uneven size, so that chunks hold several.
struct FedHistory {
  static constexpr int64_t kStart = 1000;
  std::vector<float> values;
  SampleHistory history;

  explicit FedHistory(std::size_t count) {
    SeededRandom random(7);
    for (std::size_t i = 0; i < count; ++i) {
      values.push_back(random.Uniform() < 0.01 ? kNoSample : float(random.Normal()));
    }
    for (std::size_t done = 0; done < count;) {
      const std::size_t piece = std::min(count - done, std::size_t(1 + random.Uniform() * 700.0));
      history.Append(kStart + int64_t(done), std::span<const float>(values).subspan(done, piece));
      done += piece;
    }
  }
};

TEST(SampleHistory, LowestIsTheLeastNumberOfAnyStretchShortOrLong) {
  FedHistory fed(20000);
  SeededRandom random(11);
  for (int trial = 0; trial < 400; ++trial) {
    const double longest = trial % 4 == 0 ? 12.0 : 9000.0;
    const auto length = int64_t(random.Uniform() * longest);
    const auto from = trial == 0 ? 0 : int64_t(random.Uniform() * double(20000 - length));
    EXPECT_EQ(fed.history.Lowest(FedHistory::kStart + from, FedHistory::kStart + from + length),
              LowestNumber(fed.values, from, from + length))
        << from << " " << length;
  }
  // The whole history, and its last samples.
  EXPECT_EQ(fed.history.Lowest(FedHistory::kStart, FedHistory::kStart + 20000),
            LowestNumber(fed.values, 0, 20000));
  EXPECT_EQ(fed.history.Lowest(FedHistory::kStart + 19990, FedHistory::kStart + 20000),
            LowestNumber(fed.values, 19990, 20000));
}

TEST(SampleHistory, LowestOfGapsOrOfNothingIsInfinity) {
  SampleHistory history;
  history.Append(0, std::vector<float>(30, kNoSample));
  history.Append(30, std::vector<float>{4.0f, kNoSample, -2.0f});
  EXPECT_EQ(history.Lowest(0, 30), INFINITY);
  EXPECT_EQ(history.Lowest(5, 5), INFINITY);
  EXPECT_EQ(history.Lowest(0, 31), 4.0f);
  EXPECT_EQ(history.Lowest(0, 33), -2.0f);
}

TEST(SampleHistory, CopiesAcrossChunksAndAfterDroppingTheOldest) {
  FedHistory fed(20000);
  fed.history.DropBefore(FedHistory::kStart + 9000);
  EXPECT_LE(fed.history.Start(), FedHistory::kStart + 9000);
  EXPECT_GT(fed.history.Start(), FedHistory::kStart);
  std::vector<float> out(6000);
  fed.history.Copy(FedHistory::kStart + 9000, out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float expected = fed.values[9000 + i];
    ASSERT_TRUE(std::isnan(expected) ? std::isnan(out[i]) : out[i] == expected) << i;
  }
  EXPECT_EQ(fed.history.Lowest(FedHistory::kStart + 9000, FedHistory::kStart + 15000),
            LowestNumber(fed.values, 9000, 15000));
}

}  // namespace
}  // namespace PendrelHost
