/*
 * Hands out the events of one event channel in one record, copying their raw records into caller
 * buffers and keeping a position between calls. Before it reads, it asks the channel to make
 * events final over stretches that double in length. It stops once enough events for the buffer
 * are final or the limit is reached, so a long record is worked through only as far as reads go.
 * Next and Seek both search the channel's Found list by tick with LowerBound, after settling.
 */
#include "host/channels/event_cursor.h"

#include <algorithm>
#include <cstring>

namespace PendrelHost {

namespace {

// The first stretch a cursor settles at a time; each further one for the same call is twice as
// long, so that sparse events cost few calls.
constexpr int64_t kFirstSettleStretch = int64_t{1} << 14;

}  // namespace

EventCursor::EventCursor(std::shared_ptr<EventNode> channel, std::size_t record, int64_t start, int64_t end)
    : m_channel(std::move(channel)),
      m_record(record),
      m_start(std::max<int64_t>(start, 0)),
      m_end(end),
      m_position(m_start) {}

EventBatch EventCursor::Next(int64_t end, std::span<std::byte> buffer) {
  const std::size_t size = RecordSize();
  const std::size_t capacity = buffer.size() / size;
  const int64_t limit = std::min(end, m_end);
  const int64_t settled = SettleFor(m_position, capacity, limit);
  const int64_t reachable = std::min(limit, settled);
  const EventRecords& events = m_channel->Found(m_record);
  EventBatch batch;
  // Copies events at or after the position, stopping at a full buffer or at the first event not
  // yet reachable.
  for (std::size_t i = events.LowerBound(m_position); batch.fetched < capacity && i < events.Count(); ++i) {
    if (events.Tick(i) >= reachable) break;
    std::memcpy(buffer.data() + batch.fetched * size, events.Data(i), size);
    ++batch.fetched;
    m_position = int64_t{events.Tick(i)} + 1;
  }
  // Only a buffer left with room proves that everything before reachable was read, so only then
  // may the position jump ahead to it.
  if (batch.fetched < capacity) m_position = std::max(m_position, reachable);
  batch.next = m_position;
  // ended needs the whole channel settled and no event left before the range's end.
  batch.ended = settled == kAllSettled && !RemainsAfter(m_position);
  return batch;
}

int64_t EventCursor::SettleFor(int64_t from, std::size_t wanted, int64_t limit) {
  const EventRecords& events = m_channel->Found(m_record);
  for (int64_t stretch = kFirstSettleStretch;;) {
    // From 0 with limit 100000, the targets are 16384, 32768 and 65536. The stretch would then
    // pass half of 100000, so the last target is 100000 itself.
    const int64_t target = limit - from <= stretch ? limit : from + stretch;
    const int64_t settled = m_channel->SettleTo(m_record, target);
    // Stops when the channel cannot reach the target yet, or has reached the limit.
    if (settled < target || settled >= limit) return settled;
    if (events.LowerBound(settled) - events.LowerBound(from) >= wanted) return settled;
    // The range may end as far as kAllSettled: the stretch stops growing at its end.
    stretch = stretch > (limit - from) / 2 ? limit - from : stretch * 2;
  }
}

bool EventCursor::RemainsAfter(int64_t tick) {
  const EventRecords& events = m_channel->Found(m_record);
  const std::size_t i = events.LowerBound(tick);
  return i < events.Count() && events.Tick(i) < m_end;
}

bool EventCursor::Seek(bool backward, int64_t tick, int64_t from, int64_t to) {
  from = std::max(from, m_start);
  to = std::min(to, m_end);
  if (from >= to) return false;
  const EventRecords& events = m_channel->Found(m_record);
  if (backward) {
    // Settling up to `before` is enough, because the last event before it needs nothing later to
    // be final.
    const int64_t before = std::min(tick, to);
    m_channel->SettleTo(m_record, before);
    const std::size_t i = events.LowerBound(before);
    if (i == 0 || events.Tick(i - 1) < from) return false;
    m_position = events.Tick(i - 1);
    return true;
  }
  const int64_t at = std::max(tick, from);
  // Settles until one final event lies at or after `at`, or up to `to`.
  SettleFor(at, 1, to);
  const std::size_t i = events.LowerBound(at);
  if (i == events.Count() || events.Tick(i) >= to) return false;
  m_position = events.Tick(i);
  return true;
}

}  // namespace PendrelHost
