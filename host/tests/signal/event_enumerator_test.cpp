// Registered calculated event enumerators as functions of the channel language, and reading
// event channels through cursors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/channels/channel_error.h"
#include "host/channels/computed_channels.h"
#include "host/channels/event_cursor.h"
#include "host/tests/signal/signal_test_support.h"
#include "host/tests/signal/stub_enumerators.h"

namespace PendrelHost {
namespace {

using testing::HasSubstr;
using Testing::EventTicks;
using Testing::MakeRecording;
using Testing::Sine;

// Members are built in declaration order, so channels gets recording and registry before this body
// registers the two stub classes; formulas still find them when evaluated.
class EventEnumeratorTest : public testing::Test {
 protected:
  EventEnumeratorTest() {
    registry.Register(Testing::CrossingsClass());
    registry.Register(Testing::DelayedClass());
  }

  // Runs Evaluate under Testing::FailureOf with ChannelError as the failure type; the tests match
  // the returned string against expected messages.
  std::string FailureOf(const std::string& formula) {
    return Testing::FailureOf<ChannelError>([&] { channels.Evaluate(formula); });
  }

  // Two cycles of a 1 Hz sine at 100 Hz: upward crossings of 0.5 at ticks 9 and 109.
  Recording recording = MakeRecording(100.0, {Sine(100.0, 200, 1.0)});
  EventEnumeratorRegistry registry;
  ComputedChannels channels{recording, registry};
};

// Output names match in any case, and arguments may be expressions: Ch1 * 2 crossing 1 happens
// where Ch1 crosses 0.5, so every formula yields ticks 9 and 109.
TEST_F(EventEnumeratorTest, FormulasCallEnumeratorsByOutputNameInAnyCase) {
  for (const char* formula : {"Crossings(Ch1, 0.5)", "CROSSINGS(Ch1, 0.5)", "crossings(Ch1 * 2, 1)"}) {
    EXPECT_EQ(EventTicks(channels.Evaluate(formula)), (std::vector<int64_t>{9, 109})) << formula;
  }
}

// A named event channel can feed Delayed: 9 + 5 = 14 and 109 + 5 = 114. The sine peaks at tick 25
// of each 100-tick cycle, so cmpeakdet delayed by 1 gives 26 and 126.
TEST_F(EventEnumeratorTest, EnumeratorsReadEventChannelsToo) {
  channels.SetFormula(channels.Add("Marks"), "crossings(Ch1, 0.5)");
  EXPECT_EQ(EventTicks(channels.Evaluate("Delayed(Marks, 5)")), (std::vector<int64_t>{14, 114}));
  EXPECT_EQ(EventTicks(channels.Evaluate("delayed(cmpeakdet(Ch1, 0.9, 0, 10), 1)")), (std::vector<int64_t>{26, 126}));
}

TEST_F(EventEnumeratorTest, ArgumentsThatDoNotSuitTheEnumeratorFailTheChannel) {
  struct Case {
    const char* formula;
    const char* message;
  };
  // Each message names the output name, then the class name in parentheses; messages are matched
  // as substrings.
  const Case cases[] = {
      {"Crossings(Ch1)", "Crossings (TestCrossingsEnum): takes 2 arguments, not 1"},
      {"Crossings(0.5, Ch1)", "Crossings (TestCrossingsEnum): argument 1 must be a sampled channel, not a number"},
      {"Delayed(Ch1, 5)", "Delayed (TestDelayedEnum): argument 1 must be an event channel, not a sampled channel"},
      {"Crossings(Ch1, -1)", "Crossings (TestCrossingsEnum): a negative number does not suit it"},
      {"Crossings(Ch1, 0.5) * 2", "an event channel cannot take part in arithmetic"},
      {"Uncrossings(Ch1, 0.5)", "unknown function 'Uncrossings'"},
  };
  for (const Case& c : cases) EXPECT_THAT(FailureOf(c.formula), HasSubstr(c.message)) << c.formula;
}

// Uses its own registry, so revoking leaves the fixture's registry untouched.
TEST_F(EventEnumeratorTest, RevokedClassesAreNoLongerFunctions) {
  const auto revoked = Testing::CrossingsClass();
  EventEnumeratorRegistry own;
  own.Register(revoked);
  EXPECT_TRUE(own.FindByOutputName("crossings"));
  own.Revoke(revoked.get());
  EXPECT_FALSE(own.FindByOutputName("crossings"));
}

TEST_F(EventEnumeratorTest, CursorsDeliverEventsInBatchesWithinTheirRange) {
  // A 10 Hz sine crosses 0.5 upwards at ticks 1, 11, ..., 191.
  const ChannelValue marks = channels.Evaluate("Crossings(sinewave(10), 0.5)");
  const std::vector<int64_t> all = EventTicks(marks);
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all[19], 191);

  // With room for two records, every batch not marked ended must be full; the loop collects ticks
  // until the ended batch.
  EventCursor cursor(marks.events, 0, 0, kAllSettled);
  std::vector<std::byte> twoEvents(2 * sizeof(EventRecord));
  std::vector<int64_t> seen;
  while (true) {
    const EventBatch batch = cursor.Next(kAllSettled, twoEvents);
    for (std::size_t i = 0; i < batch.fetched; ++i) seen.push_back(EventTick(twoEvents.data() + i * sizeof(EventRecord)));
    if (batch.ended) break;
    ASSERT_EQ(batch.fetched, 2u);
  }
  EXPECT_EQ(seen, all);

  // The range includes all[1] and excludes all[3], so only events 1 and 2 come back, and the next
  // batch is empty and ended.
  EventCursor ranged(marks.events, 0, all[1], all[3]);
  EXPECT_EQ(ranged.Next(kAllSettled, twoEvents).fetched, 2u);
  EXPECT_EQ(EventTick(twoEvents.data()), all[1]);
  const EventBatch last = ranged.Next(kAllSettled, twoEvents);
  EXPECT_EQ(last.fetched, 0u);
  EXPECT_TRUE(last.ended);

  // Seeking with true from all[3] lands on all[2], the last event before it; seeking with false
  // from all[1] + 1 lands on the next event, all[2]; past all[2] only all[3] remains, which lies
  // outside the range, so the seek fails.
  EXPECT_TRUE(ranged.Seek(true, all[3], 0, kAllSettled));
  EXPECT_EQ(ranged.Position(), all[2]);
  EXPECT_TRUE(ranged.Seek(false, all[1] + 1, 0, kAllSettled));
  EXPECT_EQ(ranged.Position(), all[2]);
  EXPECT_FALSE(ranged.Seek(false, all[2] + 1, 0, kAllSettled));
}

// An event channel with an event every `spacing` ticks of a record of `length` ticks, found as
// far as it is asked to settle; it keeps the farthest tick it was asked for.
class SpacedEvents : public EventNode {
 public:
  SpacedEvents(int64_t length, int64_t spacing) : m_length(length), m_spacing(spacing) {}

  std::size_t RecordSize() const override { return sizeof(EventRecord); }
  // m_nextEvent remembers where appending stopped, so later calls continue without duplicates.
  // Example: length 5000, spacing 7, SettleTo(1000) appends ticks 0 to 994 (143 events) and
  // returns 1000.
  int64_t SettleTo(std::size_t, int64_t tick) override {
    farthestAsked = std::max(farthestAsked, tick);
    const int64_t to = std::min(tick, m_length);
    for (; m_nextEvent < to; m_nextEvent += m_spacing) m_events.Append(EventRecord{int32_t(m_nextEvent), 0.0f, 1.0});
    m_settled = std::max(m_settled, to);
    // kAllSettled is reported once the whole record is covered.
    return m_settled >= m_length ? kAllSettled : m_settled;
  }
  const EventRecords& Found(std::size_t) override { return m_events; }

  int64_t farthestAsked = 0;

 private:
  int64_t m_length;
  int64_t m_spacing;
  int64_t m_nextEvent = 0;
  int64_t m_settled = 0;
  EventRecords m_events;
};

TEST(EventCursorTest, ReadingSettlesTheChannelOnlyAsFarAsTheBatchNeeds) {
  struct Case {
    int64_t length;
    int64_t spacing;
  };
  // Dense and sparse events, a record shorter than a stretch, one event alone at the start.
  for (const Case c : {Case{10'000'000, 1000}, Case{10'000'000, 3'000'000}, Case{5000, 7}, Case{1, 100}}) {
    const auto channel = std::make_shared<SpacedEvents>(c.length, c.spacing);
    EventCursor cursor(channel, 0, 0, kAllSettled);
    std::vector<std::byte> twoEvents(2 * sizeof(EventRecord));
    std::vector<int64_t> seen;
    for (EventBatch batch{}; !batch.ended;) {
      batch = cursor.Next(kAllSettled, twoEvents);
      for (std::size_t i = 0; i < batch.fetched; ++i) seen.push_back(EventTick(twoEvents.data() + i * sizeof(EventRecord)));
      // Never more than twice as far ahead as the events it delivers.
      if (!batch.ended && !seen.empty()) {
        // The bound allows twice the ticks delivered so far plus 32768, so early batches, which
        // have few ticks, can read ahead.
        EXPECT_LE(channel->farthestAsked, 2 * (seen.back() + 1) + (1 << 15)) << c.length << "/" << c.spacing;
      }
    }
    std::vector<int64_t> all;
    // Expected ticks are 0, spacing, 2 * spacing and so on, below the length.
    for (int64_t tick = 0; tick < c.length; tick += c.spacing) all.push_back(tick);
    EXPECT_EQ(seen, all) << c.length << "/" << c.spacing;
  }
}

TEST(EventCursorTest, SeekingForwardSettlesOnlyToTheEventFound) {
  const auto channel = std::make_shared<SpacedEvents>(10'000'000, 1000);
  EventCursor cursor(channel, 0, 0, kAllSettled);
  // The next event after 123456 is the next multiple of 1000; a farthest tick below 1,000,000
  // shows the cursor did not settle the whole ten-million-tick record to find it.
  EXPECT_TRUE(cursor.Seek(false, 123'456, 0, kAllSettled));
  EXPECT_EQ(cursor.Position(), 124'000);
  EXPECT_LT(channel->farthestAsked, 1'000'000);
  // The last event is at 9,999,000, so nothing remains after 9,999,001.
  EXPECT_FALSE(cursor.Seek(false, 9'999'001, 0, kAllSettled));
}

}  // namespace
}  // namespace PendrelHost
