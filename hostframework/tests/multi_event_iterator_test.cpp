/*
 * Tests MultiEventIterator, which merges a document's comment positions and the events of its
 * event channels into one walk by position, forwards or backwards, between a start and an end. The
 * in-memory Document lists channels by number and item type. Channel opens an InMemoryEvents over
 * shared data, and Comments answers NextComment from a sorted list of positions. The fixture's
 * Walk runs the iterator and records each record's position and its source. The tests show that
 * comments come before channels at the same position and that channels keep their list order. They
 * also show that NaN and infinite values and channels that are not events are left out, and so are
 * channels with no rate face.
 */
#include "hostframework/multi_event_iterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "hostframework/tests/crossing_algorithm.h"
#include "hostframework/tests/in_memory_sources.h"

namespace {

using QuorEvent::MultiEventIterator;
using testing_sources::EventData;
using testing_sources::InMemoryEvents;
using testing_sources::PlainEvent;

// Events with these values are not delivered: in the first test, NaN at 300 and both infinities at
// 450 and 460 are missing from the walk.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A channel of the stand-in document whose samples lie `ratio` to a tick from tick 0.
class RatedChannel : public SimpleUnknownImp2<IPendrelRecordChannel, IPendrelChannelRate, 1> {
 public:
  // With {1, 2, 0.5} samples 1, 2, 3 lie on ticks 2, 4, 6; the offset is always 0.
  explicit RatedChannel(PendrelRateRatio ratio) : m_ratio(ratio) {}

  HRESULT GetRateRatio(PendrelRateRatio* ratio) override {
    *ratio = m_ratio;
    return S_OK;
  }
  HRESULT GetSampleOffset(double* offset) override {
    *offset = 0.0;
    return S_OK;
  }

 private:
  PendrelRateRatio m_ratio;
};

class Channel final : public RatedChannel {
 public:
  Channel(std::shared_ptr<EventData> events, PendrelRateRatio ratio)
      : RatedChannel(ratio), m_events(std::move(events)) {}

  // Every open makes a new enumerator over the same shared data, so each one sees the same events,
  // starting at `position`.
  HRESULT OpenEvents(LONG position, IEnumEventEx** events) override {
    *events = new InMemoryEvents(m_events, position);
    return S_OK;
  }

 private:
  std::shared_ptr<EventData> m_events;
};

// A channel whose events a calculated event enumerator computes.
class CalculatedChannel final : public RatedChannel {
 public:
  explicit CalculatedChannel(ICalcEnum* enumerator)
      : RatedChannel({1, 1, 1.0}), m_enumerator(enumerator) {}

  // The one enumerator is moved and handed out again on each open, so a backwards walk works
  // through its own seeks rather than through fresh copies.
  HRESULT OpenEvents(LONG position, IEnumEventEx** events) override {
    m_enumerator->SetPosition(position);
    return m_enumerator->QueryInterface(IEnumEventEx::iid, reinterpret_cast<void**>(events));
  }

 private:
  Quor::ComPtr<ICalcEnum> m_enumerator;
};

// A channel that does not tell where its samples lie.
class ChannelWithoutRate final : public SimpleUnknownImp1<IPendrelRecordChannel, 1> {
 public:
  // Has no IPendrelChannelRate face, and opening it fails.
  HRESULT OpenEvents(LONG, IEnumEventEx** events) override {
    *events = nullptr;
    return E_FAIL;
  }
};

class Comments final : public SimpleUnknownImp1<IPendrelCommentList, 1> {
 public:
  explicit Comments(std::vector<LONG> positions) : m_positions(std::move(positions)) {}

  // The first call picks where to start: backwards, the last position at or below the bound;
  // forwards, the first at or above it. Each call then returns one position and steps. Example:
  // {100, 300} forwards with bound 200 gives 300, then S_FALSE; backwards with bound 300 gives
  // 300, then 100. Later bounds are ignored.
  HRESULT NextComment(BOOL backward, LONG bound, LONG* position) override {
    if (!m_started) {
      m_started = true;
      m_next = 0;
      if (backward) {
        m_next = LONG(m_positions.size()) - 1;
        while (m_next >= 0 && m_positions[m_next] > bound) --m_next;
      } else {
        while (m_next < LONG(m_positions.size()) && m_positions[m_next] < bound) ++m_next;
      }
    }
    // Past either end the answer is S_FALSE and *position is left as it was.
    if (m_next < 0 || m_next >= LONG(m_positions.size())) return S_FALSE;
    *position = m_positions[m_next];
    m_next += backward ? -1 : 1;
    return S_OK;
  }
  HRESULT GetComment(IPendrelComment** comment) override {
    *comment = nullptr;
    // No comment objects are given; the walk needs only positions.
    return S_FALSE;
  }

 private:
  std::vector<LONG> m_positions;
  bool m_started = false;
  LONG m_next = 0;
};

struct Listed {
  DWORD number;
  DWORD itemType;
  Quor::ComPtr<IPendrelRecordChannel> channel;
};

class Document final : public SimpleUnknownImp1<IPendrelRecordContents, 1> {
 public:
  // Counts every listed channel whatever its item type, so the filtering by type is left to the
  // iterator.
  HRESULT GetChannelCount(LONG, DWORD, DWORD, LONG* count) override {
    *count = LONG(channels.size());
    return S_OK;
  }
  HRESULT GetChannelItem(LONG, DWORD, DWORD, LONG index, DWORD* number,
                         DWORD* itemType) override {
    *number = channels[index].number;
    *itemType = channels[index].itemType;
    return S_OK;
  }
  // Linear search by number; the caller gets its own reference, and an unknown number gives
  // E_INVALIDARG.
  HRESULT GetChannel(LONG, DWORD number, IPendrelRecordChannel** channel) override {
    for (const Listed& listed : channels) {
      if (listed.number != number) continue;
      *channel = listed.channel.Get();
      (*channel)->AddRef();
      return S_OK;
    }
    return E_INVALIDARG;
  }
  HRESULT GetComments(LONG, IPendrelCommentList** comments) override {
    *comments = nullptr;
    // With no positions there is no list at all, and the walk delivers no comments.
    if (commentPositions.empty()) return S_FALSE;
    *comments = new Comments(commentPositions);
    return S_OK;
  }
  HRESULT GetEventComment(LONG, DWORD, LONG, IPendrelComment** comment,
                          IQuorString** text) override {
    *comment = nullptr;
    *text = nullptr;
    return S_FALSE;
  }

  std::vector<Listed> channels;
  std::vector<LONG> commentPositions;
};

// What the walk delivered: a position and its source (-1 a comment, else the channel number).
struct Delivered {
  LONG position;
  LONG source;
  bool operator==(const Delivered&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
  // Prints, for example, "300c0" for a comment and "200#5" for channel 5.
  return out << d.position << (d.source < 0 ? "c" : "#") << (d.source < 0 ? 0 : d.source);
}

class MergedWalk : public ::testing::Test {
 protected:
  // Each event gets flags 0 and the given value, and is listed as an event channel with the given
  // rate.
  void AddEvents(DWORD number, std::vector<std::pair<LONG, double>> events,
                 PendrelRateRatio ratio = {1, 1, 1.0}) {
    auto data = std::make_shared<EventData>();
    for (const auto& [tick, value] : events) data->Add(PlainEvent{tick, 0.0f, value});
    List(number, kEventChannelItemType, new Channel(data, ratio));
  }
  // Attach takes over the reference that `new` gave, so the document becomes the channel's owner.
  void List(DWORD number, DWORD itemType, IPendrelRecordChannel* channel) {
    Quor::ComPtr<IPendrelRecordChannel> held;
    held.Attach(channel);
    document->channels.push_back({number, itemType, held});
  }

  // For a comment record GetCurrentSource fails and gives no enumerator, and it is recorded as
  // source -1; the check below requires an enumerator exactly when the call succeeds.
  std::vector<Delivered> Walk(LONG start, bool forward, LONG end = kRecordEndOffset) {
    MultiEventIterator walk(document.Get(), 0, 0, 0, start, forward, end);
    std::vector<Delivered> delivered;
    std::vector<BYTE> record;
    while (walk.Next(record) == S_OK) {
      Quor::ComPtr<IEnumEventEx> events;
      DWORD channel = 0;
      const HRESULT hr =
          walk.GetCurrentSource(Quor::ComPtrOut<IEnumEventEx>::Bind(events), &channel);
      EXPECT_EQ(hr == S_OK, bool(events));
      // The position is read from the record's own bytes, not from the iterator.
      delivered.push_back({QuorEvent::EventIter::PositionOf(record.data()),
                           hr == S_OK ? LONG(channel) : -1});
    }
    return delivered;
  }

  // The lambda runs at once, so the document holds the only reference that `new` made.
  Quor::ComPtr<Document> document{[] {
    Quor::ComPtr<Document> d;
    d.Attach(new Document);
    return d;
  }()};
};

// At 100 the comment comes before channel 2, at 200 channel 2 comes before 5, and channel 2's NaN
// at 300 is missing. Backwards the order within one position stays the same: comment first, then
// list order.
TEST_F(MergedWalk, CommentsComeFirstThenChannelsInListOrderBothWays) {
  document->commentPositions = {100, 300};
  AddEvents(2, {{100, 1}, {200, 1}, {300, kNaN}, {400, 1}});
  // Its item type is not kEventChannelItemType, so it adds nothing to the walk.
  List(3, 0x801D0002, new Channel(std::make_shared<EventData>(), {1, 1, 1.0}));  // not events
  AddEvents(5, {{50, 1}, {200, 1}, {300, 1}, {450, kInfinity}, {460, -kInfinity}});

  const std::vector<Delivered> forwards = {{50, 5},  {100, -1}, {100, 2}, {200, 2},
                                           {200, 5}, {300, -1}, {300, 5}, {400, 2}};
  EXPECT_EQ(Walk(0, true), forwards);
  const std::vector<Delivered> backwards = {{400, 2}, {300, -1}, {300, 5},  {200, 2},
                                            {200, 5}, {100, -1}, {100, 2}, {50, 5}};
  EXPECT_EQ(Walk(0, false), backwards);

  // Forwards from 200 to 400: 200 is included, and channel 2's event at 400 is not.
  EXPECT_EQ(Walk(200, true, 400),
            (std::vector<Delivered>{{200, 2}, {200, 5}, {300, -1}, {300, 5}}));
  // Backwards with start 200 and end 300, the walk runs from 300 down to 200, with both ends
  // included.
  EXPECT_EQ(Walk(200, false, 300),
            (std::vector<Delivered>{{300, -1}, {300, 5}, {200, 2}, {200, 5}}));
}

TEST_F(MergedWalk, ManyEventsAreReadInBlocksBothWays) {
  std::vector<std::pair<LONG, double>> a, b;
  std::vector<Delivered> expected;
  for (LONG i = 0; i < 40; ++i) {
    a.push_back({i * 30, 1.0});
    // i % 7 == 3 puts NaN at i = 3, 10, 17, 24, 31 and 38, so 6 of b's 40 are dropped and 74
    // events are expected in all.
    b.push_back({i * 45, i % 7 == 3 ? kNaN : 1.0});
  }
  AddEvents(1, a);
  AddEvents(2, b);
  for (const auto& [tick, value] : a) expected.push_back({tick, 1});
  for (const auto& [tick, value] : b) {
    if (!std::isnan(value)) expected.push_back({tick, 2});
  }
  // The stable sort keeps channel 1 before channel 2 where ticks meet (tick 90 is a's i = 3 and
  // b's i = 2).
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Delivered& x, const Delivered& y) { return x.position < y.position; });
  EXPECT_EQ(Walk(0, true), expected);

  // Sorting descending while stable keeps channel 1 first at equal ticks, which matches the list
  // order the backwards walk also keeps.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Delivered& x, const Delivered& y) { return x.position > y.position; });
  EXPECT_EQ(Walk(0, false), expected);
}

TEST_F(MergedWalk, AStartBetweenTwoSamplesOfASlowerChannelStartsAtItsNextSample) {
  // One sample every two ticks: samples 1, 2, 3 lie on ticks 2, 4, 6.
  AddEvents(1, {{2, 1}, {4, 1}, {6, 1}}, {1, 2, 0.5});
  // Start 3 falls between samples on ticks 2 and 4, so the walk begins at 4; a start of exactly 4
  // gives the same.
  EXPECT_EQ(Walk(3, true), (std::vector<Delivered>{{4, 1}, {6, 1}}));
  EXPECT_EQ(Walk(4, true), (std::vector<Delivered>{{4, 1}, {6, 1}}));
}

TEST_F(MergedWalk, ChannelsTheHostDoesNotDescribeAreSkipped) {
  List(1, kEventChannelItemType, new ChannelWithoutRate);
  AddEvents(2, {{10, 1}});
  MultiEventIterator walk(document.Get(), 0, 0, 0, 0, true);
  // The channel with no rate face is dropped when the iterator is built, so only channel 2 is
  // counted.
  EXPECT_EQ(walk.ChannelCount(), 1u);
  EXPECT_EQ(Walk(0, true), (std::vector<Delivered>{{10, 2}}));
}

TEST_F(MergedWalk, NothingToWalkEndsAtOnce) {
  EXPECT_TRUE(Walk(0, true).empty());
  EXPECT_TRUE(Walk(0, false).empty());
  std::vector<BYTE> record;
  // A null document gives S_FALSE on the first Next.
  EXPECT_EQ(MultiEventIterator(nullptr, 0, 0, 0, 0, true).Next(record), S_FALSE);
}

TEST_F(MergedWalk, ACalculatedChannelIsWalkedBackwardsThroughItsOwnSeeks) {
  // Crossings of a square wave; the first has no interval (NaN) and is left out.
  auto samples = std::make_shared<testing_sources::SampleData>();
  // The samples switch between 0 and 1 every 1700 ticks, so the wave repeats every 3400 ticks.
  for (LONG t = 0; t < 250000; ++t) samples->samples.push_back((t / 1700) % 2 ? 1.0f : 0.0f);
  samples->available = samples->samples.size();
  const auto crossings = testing_algorithm::ExpectedCrossings(samples->samples, 0.5, 0.001);

  Quor::ComPtr<ICalcEnum> enumerator;
  enumerator.Attach(new testing_algorithm::CrossingEnumerator(nullptr));
  Quor::ComPtr<IEnumFloatEx> signal;
  signal.Attach(new testing_sources::InMemoryFloats(samples, 0));
  IUnknown* sources[] = {signal.Get()};
  ASSERT_EQ(enumerator->StartRecord(0, 1, sources, 0, 0.001, 0), S_OK);
  List(7, kEventChannelItemType, new CalculatedChannel(enumerator.Get()));

  std::vector<Delivered> expected;
  // Stopping one short of rend leaves out crossings.front(), the crossing with no interval.
  for (auto c = crossings.rbegin(); c != crossings.rend() - 1; ++c) {
    expected.push_back({c->tick, 7});
  }
  EXPECT_EQ(Walk(0, false), expected);
}

}  // namespace
