/*
 * Prints a computed channel's values as CSV to a FILE, record by record, limited to a time range.
 * PrintSamples reads through a SampleCursor in blocks of up to 65536 samples and writes one row
 * per tick. PrintEvents pulls batches of up to 256 fixed-size events from an EventCursor into a
 * byte buffer and decodes each event's tick, fraction and value. Both turn the range into each
 * record's ticks with TickRange and write each block's text with a single fwrite.
 */
#include "host/cli/channel_printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "host/channels/event_cursor.h"
#include "host/cli/csv_numbers.h"
#include "host/channels/sample_cursor.h"

namespace PendrelHost {

namespace {

constexpr std::size_t kSamplesPerRead = 65536;

// The record's ticks within the range (in seconds from the document's start, as the rows' times
// count), clamped to [0, ticks).
std::pair<int64_t, int64_t> TickRange(const Recording& recording, std::size_t record,
                                      const TimeRange& range, int64_t ticks) {
  const auto clampTick = [&](double seconds) {
    const double fromStart = seconds - recording.RecordStartTime(record);
    // ceil picks the first tick at or after the time, and the 1e-9 keeps a time that falls on a
    // tick, up to rounding, on that tick. For example, 2.5 s at 1000 Hz in a record starting at 0
    // gives tick 2500, not 2501. The loops stop before the `to` tick, so the rows cover [from,
    // to).
    const double tick = std::ceil(fromStart * recording.SampleRate() - 1e-9);
    // Clamping before the cast turns an infinite `to` (no --to) into `ticks`, the record's end, so
    // the cast never sees infinity.
    return static_cast<int64_t>(std::clamp(tick, 0.0, static_cast<double>(ticks)));
  };
  return {clampTick(range.from), clampTick(range.to)};
}

}  // namespace

void PrintSamples(const Recording& recording, const ChannelValue& channel, const TimeRange& range, std::FILE* out) {
  std::fputs("time_s,value\n", out);
  std::vector<float> values(kSamplesPerRead);
  std::string lines;
  for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
    const auto [first, last] =
        TickRange(recording, record, range, channel.samples->Extent(record).available);
    SampleCursor cursor(channel.samples, record, first);
    const double start = recording.RecordStartTime(record);
    while (cursor.Position() < last) {
      const int64_t tick = cursor.Position();
      const std::size_t wanted = static_cast<std::size_t>(std::min<int64_t>(last - tick, kSamplesPerRead));
      const std::size_t read = cursor.Read(std::span<float>(values).first(wanted));
      // A read of zero ends the record, so a cursor that cannot advance does not keep the loop
      // running.
      if (read == 0) break;
      lines.clear();
      for (std::size_t i = 0; i < read; ++i) {
        // Each row's time is computed from the record start and the tick index rather than added
        // up row by row, so rounding does not build up over a long record.
        AppendTime(lines, start + static_cast<double>(tick + static_cast<int64_t>(i)) * recording.TickPeriod());
        lines += ',';
        // A missing sample (a gap) is an empty cell: no number stands for it.
        if (!std::isnan(values[i])) AppendShortest(lines, values[i]);
        lines += '\n';
      }
      std::fwrite(lines.data(), 1, lines.size(), out);
    }
  }
}

void PrintEvents(const Recording& recording, const ChannelValue& channel, const TimeRange& range, std::FILE* out) {
  std::fputs("record,tick,time_s,value\n", out);
  const std::size_t size = channel.events->RecordSize();
  // The buffer holds 256 events of the channel's record size, the most one Next call can fill.
  std::vector<std::byte> buffer(size * 256);
  std::string lines;
  for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
    const auto [first, last] = TickRange(recording, record, range, recording.TickCount(record));
    EventCursor cursor(channel.events, record, first, last);
    while (true) {
      const EventBatch batch = cursor.Next(last, buffer);
      lines.clear();
      for (std::size_t i = 0; i < batch.fetched; ++i) {
        const std::byte* event = buffer.data() + i * size;
        const int32_t tick = EventTick(event);
        // The fraction moves only the time_s cell within a tick; the tick column stays the whole
        // tick.
        const double ticks = tick + static_cast<double>(EventFraction(event, size));
        lines += std::to_string(record) + ',' + std::to_string(tick) + ',';
        AppendTime(lines, recording.RecordStartTime(record) + ticks * recording.TickPeriod());
        lines += ',';
        AppendShortest(lines, EventValue(event, size));
        lines += '\n';
      }
      std::fwrite(lines.data(), 1, lines.size(), out);
      // A closed record's events all come; a growing one's stop where they are not final yet.
      if (batch.ended || batch.next >= last || batch.fetched == 0) break;
    }
  }
}

}  // namespace PendrelHost
