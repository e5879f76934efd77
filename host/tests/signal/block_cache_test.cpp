// The block cache keeps to its budget, dropping the least recently used blocks, and a chain
// evaluated through a small cache gives what it gives through a large one; so do the arithmetic
// operations between stages that the cache keeps, which take their operands where they lie.
#include "host/channels/block_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/recording/synthetic_ecg.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

TEST(BlockCache, DropsTheLeastRecentlyUsedBlocksBeyondItsBudget) {
  BlockCache cache(3 * 100 * sizeof(float));
  const uint64_t owner = cache.NewOwner();
  for (int64_t block = 0; block < 3; ++block) cache.Store({owner, 0, block}, BlockValues(100, 1.0f));
  ASSERT_TRUE(cache.Find({owner, 0, 0}));  // now the most recent
  cache.Store({owner, 0, 3}, BlockValues(100, 2.0f));
  EXPECT_TRUE(cache.Find({owner, 0, 0}));
  EXPECT_FALSE(cache.Find({owner, 0, 1}));
  EXPECT_TRUE(cache.Find({owner, 0, 2}));
  EXPECT_LE(cache.BytesHeld() + cache.SpareBytes(), 3 * 100 * sizeof(float));

  const uint64_t other = cache.NewOwner();
  cache.Store({other, 1, 0}, BlockValues(10, 3.0f));
  cache.DropOwner(owner);
  EXPECT_FALSE(cache.Find({owner, 0, 0}));
  EXPECT_EQ((*cache.Find({other, 1, 0}))[0], 3.0f);
  EXPECT_EQ(cache.BytesHeld(), 10 * sizeof(float));
  EXPECT_LE(cache.BytesHeld() + cache.SpareBytes(), 3 * 100 * sizeof(float));
  // A new block reuses the storage of a dropped one.
  EXPECT_EQ(cache.Take(50).capacity(), 100u);
}

TEST(BlockCache, AChainThroughASmallCacheHoldsLittleAndFindsTheSameEvents) {
  SyntheticEcgSettings settings;
  settings.duration = 120.0;
  const SyntheticEcg ecg = MakeSyntheticEcg(settings);
  const EventEnumeratorRegistry registry;
  const auto detect = [&](std::size_t budget, std::size_t& held) {
    ComputedChannels channels(ecg.recording, registry, budget);
    Testing::DefineDetectionChain(channels, settings.sampleRate);
    const std::vector<int64_t> ticks = Testing::EventTicks(channels.Channel(*channels.Find("Rhyth_vDET")));
    held = channels.Cache().BytesHeld() + channels.Cache().SpareBytes();
    return ticks;
  };
  std::size_t smallHeld = 0, largeHeld = 0;
  const std::size_t smallBudget = 1 << 20;
  const std::vector<int64_t> small = detect(smallBudget, smallHeld);
  const std::vector<int64_t> large = detect(ComputedChannels::kDefaultCacheBytes, largeHeld);
  EXPECT_EQ(small, large);
  EXPECT_GT(small.size(), 100u);
  EXPECT_LE(smallHeld, smallBudget);
  EXPECT_GT(largeHeld, smallBudget);
}

// Stages whose blocks the cache keeps, combined tick by tick, through a cache of one block (the
// right operand's computing drops the left one's block, and a deeper one's reuses its storage),
// of a few, and of the default budget: the
// operation of the values each stage gives read on its own, to the bit, up to the record's last,
// partly filled block; and where the operation is read across blocks, inside a filter, the same
// through every cache.
TEST(BlockCache, OperationsBetweenKeptStagesGiveTheOperationOfTheirValuesThroughAnyCache) {
  const double rate = 500.0;
  const std::size_t count = std::size_t(3.3 * double(kBlockTicks));
  const std::vector<float> source = Testing::Sine(rate, count, 1.3, 1.0, 0.2);
  const Recording recording = Testing::MakeRecording(rate, {source});
  const EventEnumeratorRegistry registry;
  const auto define = [](ComputedChannels& channels) {
    channels.SetFormula(channels.Add("A"), "lowpass(Ch1,30)", "");
    channels.SetFormula(channels.Add("B"), "differentiate(A,3)", "");
    channels.SetFormula(channels.Add("C"), "lowpass(B,20)", "");
  };
  ComputedChannels alone(recording, registry);
  define(alone);
  const std::vector<float> a = Testing::ReadAll(alone.Channel(*alone.Find("A")));
  const std::vector<float> b = Testing::ReadAll(alone.Channel(*alone.Find("B")));
  const std::vector<float> c = Testing::ReadAll(alone.Channel(*alone.Find("C")));
  ASSERT_EQ(a.size(), count);
  const auto sameBits = [](const std::vector<float>& x, const std::vector<float>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
  };
  struct Operation {
    const char* formula;
    float (*expected)(float a, float b, float c);
  };
  const Operation operations[] = {
      {"A * B", [](float x, float y, float) { return x * y; }},
      {"A + B", [](float x, float y, float) { return x + y; }},
      {"B - A", [](float x, float y, float) { return y - x; }},
      {"A / B", [](float x, float y, float) { return x / y; }},
      {"A * A", [](float x, float, float) { return x * x; }},
      {"B * B + A * A", [](float x, float y, float) { return y * y + x * x; }},
      {"A * C", [](float x, float, float z) { return x * z; }},
      {"C - B", [](float, float y, float z) { return z - y; }},
      {"Ch1 * B", nullptr},
  };
  std::vector<float> filtered;
  for (const std::size_t blocks : {std::size_t{1}, std::size_t{3}, std::size_t{0}}) {
    SCOPED_TRACE(blocks);
    const std::size_t budget =
        blocks > 0 ? blocks * kBlockTicks * sizeof(float) : ComputedChannels::kDefaultCacheBytes;
    for (const Operation& operation : operations) {
      ComputedChannels channels(recording, registry, budget);
      define(channels);
      const std::vector<float> values = Testing::ReadAll(channels.Evaluate(operation.formula));
      std::vector<float> expected(count);
      for (std::size_t i = 0; i < count; ++i) {
        expected[i] =
            operation.expected ? operation.expected(a[i], b[i], c[i]) : source[i] * b[i];
      }
      EXPECT_TRUE(sameBits(values, expected)) << operation.formula;
    }
    ComputedChannels channels(recording, registry, budget);
    define(channels);
    const std::vector<float> lowpass = Testing::ReadAll(channels.Evaluate("lowpass(A * B, 20)"));
    if (filtered.empty()) filtered = lowpass;
    EXPECT_TRUE(sameBits(lowpass, filtered));
  }
}

}  // namespace
}  // namespace PendrelHost
