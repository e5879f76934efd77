/*
 * Tests EEH3's FloatExWrapper and EventWrapper, which buffer a host enumerator's samples or events
 * and let a caller step, seek and take samples in bulk. Each wrapper reads through the shared
 * data, whose CallCounts show when a seek is answered from the buffer without asking the host.
 * SetEnd gives the hard end and tells whether the record is still growing; AtEnd then tells
 * whether more can come. In Ramp each sample's value equals its position, so a value read shows
 * where the source stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "core/com_ptr.h"
#include "hostframework/eeh3/event_wrapper.h"
#include "hostframework/eeh3/float_ex_wrapper.h"
#include "hostframework/tests/in_memory_sources.h"

namespace {

using testing_sources::EventData;
using testing_sources::InMemoryEvents;
using testing_sources::InMemoryFloats;
using testing_sources::PlainEvent;
using testing_sources::SampleData;

// Holds n samples valued 0 to n-1, of which the host can read only the first `available`, as in a
// record still being written.
std::shared_ptr<SampleData> Ramp(std::size_t n, std::size_t available) {
  auto data = std::make_shared<SampleData>();
  for (std::size_t i = 0; i < n; ++i) data->samples.push_back(float(i));
  data->available = available;
  return data;
}

// Reads from the source's position to the end of what it has now.
std::vector<float> ReadSamples(EEH3::FloatExWrapper& source) {
  std::vector<float> values;
  for (; source.HasCurrent(); source.Advance()) {
    // This holds only because Ramp makes each value equal its position.
    EXPECT_EQ(LONG(source.Value()), source.Position());
    values.push_back(source.Value());
  }
  return values;
}

TEST(FloatExWrapper, SeekingBackIntoItsBufferAsksTheHostNothing) {
  auto data = Ramp(3000, 3000);
  Quor::ComPtr<IEnumFloatEx> host;
  host.Attach(new InMemoryFloats(data, 0));
  EEH3::FloatExWrapper source(host.Get());
  source.SetEnd(kRecordEndOffset, false);
  for (int i = 0; i < 1100; ++i) source.Advance();  // into the second block of samples
  const testing_sources::CallCounts before = data->calls;

  // 1030 lies behind the position, 1100, but is still buffered, so no next or skip call is made.
  source.Seek(1030);
  ASSERT_TRUE(source.HasCurrent());
  EXPECT_EQ(source.Value(), 1030.0f);
  EXPECT_EQ(data->calls.next, before.next);
  EXPECT_EQ(data->calls.skip, before.skip);

  // Tick 10 has left the buffer: one host skip, then ticks 10 to 2999, which is 2990 samples.
  source.Seek(10);  // long gone: the host moves back once
  EXPECT_EQ(ReadSamples(source).size(), 2990u);
  EXPECT_EQ(data->calls.skip, before.skip + 1);
  // The record was set as not growing, so at its end AtEnd is true.
  EXPECT_TRUE(source.AtEnd());
}

// Samples taken a buffer at a time are those read one at a time, across the seams of the
// buffer, from its start and from inside it, up to where the data ends.
TEST(FloatExWrapper, SamplesTakenInBulkAreThoseReadOneAtATime) {
  struct Case {
    LONG from;
    std::size_t count;
  } cases[] = {{0, 1}, {0, 1024}, {0, 1025}, {1000, 100}, {1023, 2}, {2047, 3000}, {2990, 50}};
  for (const Case& c : cases) {
    auto data = Ramp(3000, 3000);
    Quor::ComPtr<IEnumFloatEx> host;
    host.Attach(new InMemoryFloats(data, 0));
    EEH3::FloatExWrapper source(host.Get());
    source.SetEnd(kRecordEndOffset, false);
    source.Seek(c.from);
    std::vector<float> taken;
    // Each pass takes the whole unread span, or what is still needed, then steps past exactly that
    // many.
    while (taken.size() < c.count && source.HasCurrent()) {
      const std::span<const float> unread = source.Unread();
      const std::size_t n = std::min(unread.size(), c.count - taken.size());
      taken.insert(taken.end(), unread.begin(), unread.begin() + std::ptrdiff_t(n));
      source.AdvanceBy(DWORD(n));
    }
    std::vector<float> expected;
    // The expected samples stop at count or at 3000, whichever comes first.
    for (LONG tick = c.from; tick < 3000 && expected.size() < c.count; ++tick) expected.push_back(float(tick));
    EXPECT_EQ(taken, expected) << c.from << " " << c.count;
    EXPECT_EQ(source.Position(), c.from + LONG(expected.size())) << c.from << " " << c.count;
  }
}

TEST(FloatExWrapper, AGrowingRecordWaitsWhereAClosedOneEnds) {
  for (bool growing : {false, true}) {
    SCOPED_TRACE(growing ? "growing" : "closed");
    auto data = Ramp(3000, 1500);
    Quor::ComPtr<IEnumFloatEx> host;
    host.Attach(new InMemoryFloats(data, 0));
    EEH3::FloatExWrapper source(host.Get());
    // Only 1500 of the 3000 samples can be read yet, and the hard end is 2500.
    source.SetEnd(2500, growing);
    EXPECT_EQ(ReadSamples(source).size(), 1500u);
    // Both stop at 1500; a closed record reports its end, while a growing one does not, since more
    // may come.
    EXPECT_EQ(source.AtEnd(), !growing);
    EXPECT_EQ(source.Position(), 1500);

    data->available = 3000;
    source.SetEnd(2500, growing);  // the enumerator does so before every step
    // Once the data is there, both read on from 1500 to the hard end at 2500, which is 1000
    // samples.
    EXPECT_EQ(ReadSamples(source).size(), 1000u) << "samples stop at the hard end";
    EXPECT_TRUE(source.AtEnd());
  }
}

// With no host there is never a current sample, and the source is at its end at once.
TEST(FloatExWrapper, WithoutAHostThereIsNoData) {
  EEH3::FloatExWrapper source(nullptr);
  EXPECT_FALSE(source.HasCurrent());
  EXPECT_TRUE(source.AtEnd());
}

class EventSource : public ::testing::Test {
 protected:
  // 30 events on ticks 100 to 3000, each with value tick * 0.5.
  EventSource() {
    for (LONG tick = 100; tick <= 3000; tick += 100) data->Add(PlainEvent{tick, 0.0f, tick * 0.5});
    host.Attach(new InMemoryEvents(data, 0));
  }

  std::vector<LONG> ReadTicks(EEH3::EventWrapper& source) {
    std::vector<LONG> ticks;
    for (; source.HasCurrent(); source.Advance()) ticks.push_back(source.Position());
    return ticks;
  }

  std::shared_ptr<EventData> data = std::make_shared<EventData>();
  Quor::ComPtr<IEnumEventEx> host;
};

TEST_F(EventSource, ASeekThatFindsItsPositionInTheBufferKeepsTheBuffer) {
  EEH3::EventWrapper source(host.Get());
  source.SetEnd(kRecordEndOffset, false);
  for (int i = 0; i < 6; ++i) source.Advance();  // the first eight records are buffered
  const testing_sources::CallCounts before = data->calls;

  const struct {
    LONG seek, position;
  } cases[] = {{300, 300}, {250, 300}, {800, 800}, {100, 100}, {701, 800}};
  for (const auto& c : cases) {
    source.Seek(c.seek);
    ASSERT_TRUE(source.HasCurrent()) << c.seek;
    EXPECT_EQ(source.Position(), c.position) << c.seek;
  }
  EXPECT_EQ(data->calls.next, before.next);
  EXPECT_EQ(data->calls.seek, before.seek);

  // After 2050 the next event is 2100, and reading runs on to the last one, 3000.
  source.Seek(2050);  // beyond the buffer: the host finds the next event once
  EXPECT_EQ(data->calls.seek, before.seek + 1);
  const std::vector<LONG> rest = ReadTicks(source);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.front(), 2100);
  EXPECT_EQ(rest.back(), 3000);
  EXPECT_TRUE(source.AtEnd());
}

TEST_F(EventSource, TheHardEndStopsTheEvents) {
  EEH3::EventWrapper source(host.Get());
  // Events after the hard end of 1050 are not given, so the last is 1000.
  source.SetEnd(1050, false);
  EXPECT_EQ(ReadTicks(source).back(), 1000);
  EXPECT_TRUE(source.AtEnd());
}

TEST_F(EventSource, RecordsSmallerThanTheTypeGiveNoData) {
  struct Large {
    LONG tick;
    BYTE rest[60];
  };
  // Large is bigger than the host's records, so the wrapper has no current record and never calls
  // next.
  EEH3::EventWrapperEx<Large> source(host.Get());
  source.SetEnd(kRecordEndOffset, false);
  EXPECT_FALSE(source.HasCurrent());
  EXPECT_EQ(data->calls.next, 0);

  EEH3::EventWrapperEx<PlainEvent> plain(host.Get());
  plain.SetEnd(kRecordEndOffset, false);
  ASSERT_TRUE(plain.HasCurrent());
  // The first event is at tick 100, so its value is 100 * 0.5 = 50.
  EXPECT_EQ(plain.Current().value, 50.0);
}

}  // namespace
