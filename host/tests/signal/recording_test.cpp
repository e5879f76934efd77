// The recording document: its limits, growth and selections.
#include "host/recording/recording.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

#include "host/recording/recording_error.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

// Binds the error type to RecordingError, so each check compares the thrown message text, or "(no
// failure)" when nothing is thrown.
std::string FailureOf(const std::function<void()>& action) { return Testing::FailureOf<RecordingError>(action); }

TEST(Recording, KeepsItsRateWithinTheHostsRange) {
  // The accepted rates run from 100 Hz to 10000 Hz, and 99 and 10001 each lie one hertz outside an
  // end.
  EXPECT_EQ(FailureOf([] { Recording(99.0); }), "the sample rate 99 Hz is outside 100 Hz to 10000 Hz");
  EXPECT_EQ(FailureOf([] { Recording(10001.0); }), "the sample rate 10001 Hz is outside 100 Hz to 10000 Hz");
  // The tick period is the reciprocal of the rate: at 360 Hz, 1/360 s, about 2.78 ms.
  EXPECT_DOUBLE_EQ(Recording(360.0).TickPeriod(), 1.0 / 360.0);
}

TEST(Recording, RecordsGrowInBlocksOfEveryChannelUntilClosed) {
  Recording recording(100.0);
  recording.AddChannel({"ECG", "mV"});
  recording.AddChannel({"Resp", ""});
  // The event channel is counted apart from the sampled ones, so blocks below still need exactly
  // two parts, and AddEvent's channel 0 is this event channel.
  recording.AddEventChannel({"Marks", ""});
  const std::size_t record = recording.AddRecord(12.5);
  const std::vector<float> a{1, 2}, b{3, 4}, c{5};
  const std::span<const float> block[] = {a, b};
  // One span per sampled channel, each two long, so the record grows by two ticks.
  recording.AppendSamples(record, block);
  recording.AddEvent(record, 0, {7, 0.0f, 1.0});
  EXPECT_EQ(recording.TickCount(record), 2);
  EXPECT_FALSE(recording.IsClosed(record));
  EXPECT_EQ(recording.RecordStartTime(record), 12.5);
  // Channel 1 is Resp, and its second tick holds the 4 from b.
  EXPECT_EQ(recording.Samples(record, 1)[1], 4.0f);
  EXPECT_EQ(recording.Events(record, 0).Tick(0), 7);

  const std::span<const float> uneven[] = {a, c};
  // Parts of lengths 2 and 1 are refused, because a block must add the same number of ticks to
  // every channel.
  EXPECT_EQ(FailureOf([&] { recording.AppendSamples(record, uneven); }),
            "every channel's part of a block has the same length");
  const std::span<const float> oneOnly[] = {a};
  // The 2 in the message counts only the sampled channels, not Marks.
  EXPECT_EQ(FailureOf([&] { recording.AppendSamples(record, oneOnly); }),
            "a block of samples needs one part per channel (2), not 1");
  // The channel list is fixed once any record exists.
  EXPECT_EQ(FailureOf([&] { recording.AddChannel({"Late", ""}); }), "channels are added before the first record");
  recording.CloseRecord(record);
  // Records are indexed from 0 but named from 1 in messages, so index 0 reads "record 1" and index
  // 3 reads "record 4".
  EXPECT_EQ(FailureOf([&] { recording.AppendSamples(record, block); }), "record 1 is closed");
  EXPECT_EQ(FailureOf([&] { recording.Samples(3, 0); }), "record 4 does not exist (the recording has 1)");
}

// Stored samples whose value is their tick, counting the ticks read.
class CountingStore : public StoredSamples {
 public:
  // Each read value equals its tick, so a test can check values by position and count how many
  // ticks were fetched.
  explicit CountingStore(int64_t count) : m_count(count) {}
  int64_t Count() const override { return m_count; }
  void Read(int64_t start, std::span<float> values) const override {
    ticksRead += int64_t(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = float(start + int64_t(i));
  }
  // The counter is mutable so that the const Read can still add to it.
  mutable std::atomic<int64_t> ticksRead = 0;

 private:
  int64_t m_count;
};

TEST(Recording, StoredSamplesAreReadOnlyWhereAndWhenAskedFor) {
  Recording recording(100.0);
  recording.AddChannel({"ECG", "mV"});
  recording.AddChannel({"Resp", ""});
  const auto ecg = std::make_shared<CountingStore>(50);
  const auto resp = std::make_shared<CountingStore>(50);
  const std::size_t record = recording.AddRecord(0.0);
  // Attaching stores fetches nothing; the tick count of 50 comes from Count().
  recording.AppendStoredSamples(record, {ecg, resp});
  recording.CloseRecord(record);
  EXPECT_EQ(recording.TickCount(record), 50);
  EXPECT_EQ(ecg->ticksRead + resp->ticksRead, 0);

  // Ticks outside the data read as missing, at either end, without asking the store for them.
  struct Case {
    int64_t start;
    std::size_t count;
  } cases[] = {{0, 4}, {20, 5}, {-2, 4}, {48, 4}, {60, 3}, {-9, 3}};
  for (const Case& c : cases) {
    std::vector<float> values(c.count);
    recording.ReadSamples(record, 0, c.start, values);
    for (std::size_t i = 0; i < c.count; ++i) {
      const int64_t tick = c.start + int64_t(i);
      if (tick >= 0 && tick < 50) {
        EXPECT_EQ(values[i], float(tick)) << c.start;
      } else {
        EXPECT_TRUE(std::isnan(values[i])) << c.start << " " << tick;
      }
    }
  }
  // Only ticks within 0 to 49 are fetched: 4 + 5 + 2 (ticks 0 and 1) + 2 (ticks 48 and 49), while
  // {60,3} and {-9,3} fetch none, 13 in all.
  EXPECT_EQ(ecg->ticksRead, 4 + 5 + 2 + 2);
  EXPECT_EQ(resp->ticksRead, 0);  // a channel nobody reads costs nothing

  // Asked for whole, a channel is read once and then held.
  EXPECT_EQ(recording.Samples(record, 1)[49], 49.0f);
  EXPECT_EQ(recording.Samples(record, 1)[7], 7.0f);
  std::vector<float> values(3);
  recording.ReadSamples(record, 1, 10, values);
  EXPECT_EQ(values, (std::vector<float>{10, 11, 12}));
  EXPECT_EQ(resp->ticksRead, 50);
}

TEST(Recording, StoredSamplesAreARecordsWholeSignal) {
  Recording recording(100.0);
  recording.AddChannel({"ECG", "mV"});
  const std::size_t record = recording.AddRecord(0.0);
  const std::vector<float> a{1, 2};
  const std::span<const float> block[] = {a};
  recording.AppendSamples(record, block);
  // A record that already holds appended samples cannot switch to stored ones.
  EXPECT_EQ(FailureOf([&] {
              recording.AppendStoredSamples(record, {std::make_shared<CountingStore>(5)});
            }),
            "stored samples are a record's whole signal: record 1 has samples already");
  const std::size_t stored = recording.AddRecord(10.0);
  recording.AppendStoredSamples(stored, {std::make_shared<CountingStore>(5)});
  // A stored record refuses appends even while it is still open.
  EXPECT_EQ(FailureOf([&] { recording.AppendSamples(stored, block); }),
            "record 2 is read from its file and takes no more samples");
  // An empty list is checked against the single channel and refused.
  EXPECT_EQ(FailureOf([&] { recording.AppendStoredSamples(recording.AddRecord(20.0), {}); }),
            "a block of samples needs one part per channel (1), not 0");
}

// A record may hold some channels in memory and leave others where the source keeps them.
TEST(Recording, ARecordMixesHeldAndStoredChannels) {
  Recording recording(100.0);
  recording.AddChannel({"Slow", ""});
  recording.AddChannel({"ECG", "mV"});
  const auto ecg = std::make_shared<CountingStore>(4);
  const std::size_t record = recording.AddRecord(0.0);
  EXPECT_EQ(FailureOf([&] {
              // A held vector of 3 values beside a store of 4 fails the same equal-length rule as
              // an uneven block.
              recording.AppendStoredSamples(record, {std::vector<float>{1, 2, 3}, ecg});
            }),
            "every channel's part of a block has the same length");
  recording.AppendStoredSamples(record, {std::vector<float>{5, 6, 7, 8}, ecg});
  EXPECT_EQ(recording.TickCount(record), 4);
  std::vector<float> values(2);
  recording.ReadSamples(record, 0, 2, values);
  EXPECT_EQ(values, (std::vector<float>{7, 8}));
  // Channel 0 is served from its held vector, so the store is never asked.
  EXPECT_EQ(ecg->ticksRead, 0);
  recording.ReadSamples(record, 1, 2, values);
  // Channel 1 comes from the store, whose values equal their ticks: 2 and 3.
  EXPECT_EQ(values, (std::vector<float>{2, 3}));
  const std::vector<float> block(1, 0.0f);
  const std::span<const float> blocks[] = {block, block};
  EXPECT_EQ(FailureOf([&] { recording.AppendSamples(record, blocks); }),
            "record 1 is read from its file and takes no more samples");
}

TEST(Recording, SelectionsLieWithinTheData) {
  Recording recording(100.0);
  recording.AddChannel({"ECG", "mV"});
  const std::vector<float> samples(50, 0.0f);
  const std::span<const float> block[] = {samples};
  recording.AppendSamples(recording.AddRecord(0.0), block);
  // Each end is a record and tick pair; an end at tick 50, equal to the tick count, is accepted.
  recording.Select(Selection{{0, 10}, {0, 50}});
  EXPECT_EQ(recording.CurrentSelection()->start.tick, 10);
  // Tick 51 passes the data's end, and a start after its end is refused with the same message.
  EXPECT_EQ(FailureOf([&] { recording.Select(Selection{{0, 10}, {0, 51}}); }),
            "the selection lies outside the recording's data");
  EXPECT_EQ(FailureOf([&] { recording.Select(Selection{{0, 20}, {0, 10}}); }),
            "the selection lies outside the recording's data");
  // Passing nullopt clears the selection.
  recording.Select(std::nullopt);
  EXPECT_FALSE(recording.CurrentSelection());
}

}  // namespace
}  // namespace PendrelHost
