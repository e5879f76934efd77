// Stored samples read ahead of a forward reader: whatever the order, step and length of the
// stretches asked for, each holds the source's own values, and a stretch the source fails to
// read fails for the one who asks for it.
#include "host/recording/read_ahead_samples.h"

#include <atomic>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/recording/recording_error.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

// Samples whose value tells their index; reading a stretch that holds index `failing` throws.
class IndexSamples : public StoredSamples {
 public:
  explicit IndexSamples(int64_t count) : m_count(count) {}
  int64_t Count() const override { return m_count; }
  void Read(int64_t start, std::span<float> values) const override {
    const int64_t failing = m_failing.load();
    if (failing >= start && failing < start + int64_t(values.size())) {
      throw RecordingError("cannot read sample " + std::to_string(failing));
    }
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = Value(start + int64_t(i));
  }
  static float Value(int64_t index) { return float(index % 100003) * 0.5f; }
  std::atomic<int64_t> m_failing{-1};

 private:
  int64_t m_count;
};

TEST(ReadAheadSamples, EveryStretchHoldsTheSourcesValuesWhateverTheReadsStepAndLength) {
  struct Case {
    const char* what;
    int64_t first, step, length, reads;
  };
  const Case cases[] = {
      {"overlapping stretches, as the filter chain asks", 0, 16384, 16518, 40},
      {"overlapping stretches from further on", 777, 16384, 16518, 40},
      {"stretches one after another", 0, 1000, 1000, 200},
      {"short stretches far apart", 5, 5000, 3, 100},
      {"one sample at a time", 123456, 1, 1, 300},
      {"backwards", 600000, -3000, 500, 100},
      {"up to the last sample and past it", 590000, 7000, 7000, 5},
  };
  constexpr int64_t kCount = 600000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto source = std::make_shared<IndexSamples>(kCount);
    const ReadAheadSamples samples(source);
    ASSERT_EQ(samples.Count(), kCount);
    for (int64_t read = 0; read < c.reads; ++read) {
      const int64_t start = c.first + read * c.step;
      if (start < 0 || start >= kCount) break;
      std::vector<float> values(std::size_t(std::min(c.length, kCount - start)), -1.0f);
      samples.Read(start, values);
      for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i], IndexSamples::Value(start + int64_t(i))) << "read " << read << ", at " << i;
      }
    }
  }
}

// The stretch ahead of the reader that the source fails to read fails when it is asked for,
// however far ahead it was read, and a later one reads again once the source can.
TEST(ReadAheadSamples, AStretchTheSourceCannotReadFailsForTheOneWhoAsksForIt) {
  for (const int64_t failingRead : {1, 2, 5}) {
    const auto source = std::make_shared<IndexSamples>(1000000);
    const ReadAheadSamples samples(source);
    source->m_failing = failingRead * 10000 + 17;
    std::vector<float> values(10000);
    for (int64_t read = 0; read < failingRead; ++read) samples.Read(read * 10000, values);
    EXPECT_THAT(Testing::FailureOf<RecordingError>([&] { samples.Read(failingRead * 10000, values); }),
                testing::HasSubstr("cannot read sample " + std::to_string(failingRead * 10000 + 17)));
    source->m_failing = -1;
    samples.Read((failingRead + 1) * 10000, values);
    EXPECT_EQ(values[3], IndexSamples::Value((failingRead + 1) * 10000 + 3));
  }
}

}  // namespace
}  // namespace PendrelHost
