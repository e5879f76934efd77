/*
 * Holds a recording's channel layout, records and selection, and checks each change against the
 * document's limits, throwing RecordingError before anything is altered. Channels are laid out
 * first. AddRecord sizes each record to that layout. Samples then arrive through AppendSamples, or
 * AppendStoredSamples for a whole signal left with its source, until CloseRecord. Samples loads a
 * stored channel into memory on first use, while ReadSamples reads stretches without holding them,
 * and failures of stored reads are noted for ReadFailure as they propagate.
 */
#include "host/recording/recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "host/recording/recording_error.h"
#include "host/recording/sample_pages.h"

namespace PendrelHost {

namespace {

// Ticks travel to modules as 32-bit words.
constexpr int64_t kMaxTicksPerRecord = std::numeric_limits<int32_t>::max();

}  // namespace

// %g drops trailing zeros, so 360 gives "360 Hz" and 0.5 gives "0.5 Hz"; 32 bytes hold any %g
// double with the suffix.
std::string RateText(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%g Hz", rate);
  return text;
}

void Recording::SetSampleRate(double sampleRate) {
  if (!m_channels.empty() || !m_eventChannels.empty() || !m_records.empty()) {
    throw RecordingError("the sample rate of a recording with channels cannot change");
  }
  // A throwaway Recording runs the constructor's range check, so an out-of-range rate throws
  // before m_sampleRate changes.
  m_sampleRate = Recording(sampleRate).m_sampleRate;
}

Recording::Recording(double sampleRate) : m_sampleRate(sampleRate) {
  // Rounding of rates read from files must not refuse the limits themselves.
  constexpr double kSlack = 1e-9;
  // Written as a negated range test so that NaN, which fails every comparison, is refused too;
  // with the slack, 99.9999999 Hz passes.
  if (!(sampleRate >= kMinSampleRate * (1 - kSlack) && sampleRate <= kMaxSampleRate * (1 + kSlack))) {
    throw RecordingError("the sample rate " + RateText(sampleRate) + " is outside " +
                         RateText(kMinSampleRate) + " to " + RateText(kMaxSampleRate));
  }
}

std::size_t Recording::AddChannel(ChannelInfo info) {
  if (!m_records.empty()) throw RecordingError("channels are added before the first record");
  if (m_channels.size() == kMaxChannels) {
    throw RecordingError("a recording holds at most " + std::to_string(kMaxChannels) + " channels");
  }
  m_channels.push_back(std::move(info));
  return m_channels.size() - 1;
}

std::size_t Recording::AddEventChannel(ChannelInfo info) {
  if (!m_records.empty()) throw RecordingError("channels are added before the first record");
  m_eventChannels.push_back(std::move(info));
  return m_eventChannels.size() - 1;
}

void Recording::CheckRecordStart(double startTime) {
  // Negative starts are allowed up to the same magnitude; a NaN start fails the comparison and is
  // refused.
  if (std::fabs(startTime) <= kLatestRecordStart) return;
  char text[160];
  std::snprintf(text, sizeof text,
                "a record starts at %g s, a time no clock gives: records start within 100 years "
                "(%.4g s) of the recording's start",
                startTime, kLatestRecordStart);
  throw RecordingError(text);
}

std::size_t Recording::AddRecord(double startTime) {
  CheckRecordStart(startTime);
  Record record;
  record.startTime = startTime;
  // Channels cannot be added once a record exists, so every record has one entry per channel and
  // per event channel of the layout.
  record.samples.resize(m_channels.size());
  record.events.resize(m_eventChannels.size());
  m_records.push_back(std::move(record));
  return m_records.size() - 1;
}

const Recording::Record& Recording::At(std::size_t record) const {
  if (record >= m_records.size()) {
    throw RecordingError("record " + std::to_string(record + 1) + " does not exist (the recording has " +
                         std::to_string(m_records.size()) + ")");
  }
  return m_records[record];
}

Recording::Record& Recording::OpenRecord(std::size_t record) {
  // At supplies the bounds check and its error; a closed record then refuses any further change, a
  // second CloseRecord included.
  Record& found = const_cast<Record&>(At(record));
  if (found.closed) throw RecordingError("record " + std::to_string(record + 1) + " is closed");
  return found;
}

void Recording::AppendSamples(std::size_t record, std::span<const std::span<const float>> channels) {
  Record& target = OpenRecord(record);
  CheckBlock(record, target, channels);
  if (channels.empty()) return;
  // A record whose samples are left with their source already holds its whole signal.
  if (std::ranges::any_of(target.samples, [](const ChannelSamples& s) { return bool(s.stored); })) {
    throw RecordingError("record " + std::to_string(record + 1) +
                         " is read from its file and takes no more samples");
  }
  for (std::size_t channel = 0; channel < channels.size(); ++channel) {
    std::vector<float>& held = target.samples[channel].held;
    held.insert(held.end(), channels[channel].begin(), channels[channel].end());
  }
  // CheckBlock has made every part the same length, so the first part's length advances the record
  // for all channels.
  target.tickCount += static_cast<int64_t>(channels.front().size());
}

void Recording::CheckBlock(std::size_t record, const Record& target,
                           std::span<const std::span<const float>> channels) const {
  if (channels.size() != m_channels.size()) {
    throw RecordingError("a block of samples needs one part per channel (" +
                         std::to_string(m_channels.size()) + "), not " + std::to_string(channels.size()));
  }
  if (channels.empty()) return;
  const std::size_t length = channels.front().size();
  for (const auto& block : channels) {
    if (block.size() != length) throw RecordingError("every channel's part of a block has the same length");
  }
  // The block's length is added to the ticks so far: 2^31 - 2 ticks plus a block of 2 is refused,
  // with nothing appended.
  if (target.tickCount + static_cast<int64_t>(length) > kMaxTicksPerRecord) {
    throw RecordingError("record " + std::to_string(record + 1) + " would exceed 2^31 - 1 ticks");
  }
}

void Recording::AppendSamples(std::size_t record, std::vector<std::vector<float>>&& channels) {
  Record& target = OpenRecord(record);
  // Spans over the vectors are taken before anything is moved, for the check or for the copying
  // overload.
  const std::vector<std::span<const float>> parts(channels.begin(), channels.end());
  // A record that already has ticks gets a copy appended; only a first block is taken over without
  // copying.
  if (target.tickCount != 0) return AppendSamples(record, parts);
  CheckBlock(record, target, parts);
  if (channels.empty()) return;
  target.tickCount = static_cast<int64_t>(channels.front().size());
  for (std::size_t channel = 0; channel < channels.size(); ++channel) {
    target.samples[channel].held = std::move(channels[channel]);
  }
}

void Recording::AppendStoredSamples(std::size_t record, std::vector<WholeSignal> channels) {
  Record& target = OpenRecord(record);
  // Only an empty record takes a whole signal, since it becomes the record's entire data.
  if (target.tickCount != 0) {
    throw RecordingError("stored samples are a record's whole signal: record " +
                         std::to_string(record + 1) + " has samples already");
  }
  // Empty parts let CheckBlock test only the channel count: their zero length passes the tick
  // limit, which is tested on the real count below.
  std::vector<std::vector<float>> empty(channels.size());
  const std::vector<std::span<const float>> parts(empty.begin(), empty.end());
  CheckBlock(record, target, parts);
  if (channels.empty()) return;
  const auto countOf = [](const WholeSignal& signal) {
    const auto* stored = std::get_if<std::shared_ptr<const StoredSamples>>(&signal);
    return stored ? (*stored)->Count() : int64_t(std::get<std::vector<float>>(signal).size());
  };
  const int64_t count = countOf(channels.front());
  for (const WholeSignal& signal : channels) {
    if (countOf(signal) != count)
      throw RecordingError("every channel's part of a block has the same length");
  }
  if (count > kMaxTicksPerRecord) {
    throw RecordingError("record " + std::to_string(record + 1) + " would exceed 2^31 - 1 ticks");
  }
  target.tickCount = count;
  for (std::size_t channel = 0; channel < channels.size(); ++channel) {
    ChannelSamples& samples = target.samples[channel];
    if (auto* stored = std::get_if<std::shared_ptr<const StoredSamples>>(&channels[channel])) {
      samples.stored = std::move(*stored);
    } else {
      samples.held = std::move(std::get<std::vector<float>>(channels[channel]));
    }
  }
}

void Recording::ReserveTicks(std::size_t record, int64_t ticks) {
  Record& target = OpenRecord(record);
  // Zero, negative or over-limit requests are ignored rather than thrown.
  if (ticks <= 0 || ticks > kMaxTicksPerRecord) return;
  for (ChannelSamples& samples : target.samples)
    samples.held.reserve(static_cast<std::size_t>(ticks));
}

void Recording::AddEvent(std::size_t record, std::size_t eventChannel, const EventRecord& event) {
  Record& target = OpenRecord(record);
  if (eventChannel >= target.events.size()) {
    throw RecordingError("event channel " + std::to_string(eventChannel + 1) + " does not exist");
  }
  target.events[eventChannel].Append(event);
}

void Recording::CloseRecord(std::size_t record) { OpenRecord(record).closed = true; }

const Recording::ChannelSamples& Recording::ChannelAt(const Record& found,
                                                      std::size_t channel) const {
  if (channel >= found.samples.size()) {
    throw RecordingError("channel " + std::to_string(channel + 1) + " does not exist (the recording has " +
                         std::to_string(found.samples.size()) + ")");
  }
  return found.samples[channel];
}

template <typename Read>
void Recording::NotingFailure(Read read) const {
  try {
    read();
  } catch (const RecordingError& error) {
    m_readFailure.Note(error.what());
    throw;
  }
}

std::optional<std::string> Recording::ReadFailure() const { return m_readFailure.Text(); }

std::span<const float> Recording::Samples(std::size_t record, std::size_t channel) const {
  const Record& found = At(record);
  const ChannelSamples& samples = ChannelAt(found, channel);
  // An empty held vector marks a stored channel not yet read; once filled, later calls return it
  // directly.
  if (samples.stored && samples.held.empty()) {
    // Sized to the record's ticks first, since Read fills the span it is given starting from tick
    // 0.
    ResizeForFilling(samples.held, std::size_t(found.tickCount));
    NotingFailure([&] { samples.stored->Read(0, samples.held); });
  }
  return samples.held;
}

void Recording::ReadSamples(std::size_t record, std::size_t channel, int64_t start,
                            std::span<float> values) const {
  const Record& found = At(record);
  const ChannelSamples& samples = ChannelAt(found, channel);
  // Clamping maps the request onto the data. With 10 ticks, start -2 and 5 values give ticks 0 to
  // 2 in values 2 to 4. Start 8 gives ticks 8 and 9 in values 0 and 1.
  const int64_t first = std::clamp<int64_t>(start, 0, found.tickCount);
  const int64_t end = std::clamp<int64_t>(start + int64_t(values.size()), first, found.tickCount);
  constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
  // A request wholly before or after the data, or of no values, reads as all NaN.
  if (end == first) {
    std::ranges::fill(values, kMissing);
    return;
  }
  const auto inside = values.subspan(std::size_t(first - start), std::size_t(end - first));
  std::fill(values.begin(), inside.begin(), kMissing);
  // Once Samples has loaded a stored channel, stretches are copied from memory instead of being
  // read again.
  if (samples.stored && samples.held.empty()) {
    NotingFailure([&] { samples.stored->Read(first, inside); });
  } else {
    std::copy_n(samples.held.begin() + first, inside.size(), inside.begin());
  }
  std::fill(inside.end(), values.end(), kMissing);
}

const EventRecords& Recording::Events(std::size_t record, std::size_t eventChannel) const {
  const Record& found = At(record);
  if (eventChannel >= found.events.size()) {
    throw RecordingError("event channel " + std::to_string(eventChannel + 1) + " does not exist");
  }
  return found.events[eventChannel];
}

RecordComments& Recording::Comments(std::size_t record) {
  // The comments of a closed record stay writable, so At is used here rather than OpenRecord.
  return const_cast<Record&>(At(record)).comments;
}

const RecordComments& Recording::Comments(std::size_t record) const { return At(record).comments; }

void Recording::Select(std::optional<Selection> selection) {
  if (selection) {
    const auto inside = [&](const RecordPosition& at) {
      // A tick equal to tickCount is allowed, since it is the end of the data, where a selection
      // may end.
      return at.record < m_records.size() && at.tick >= 0 && at.tick <= m_records[at.record].tickCount;
    };
    if (!inside(selection->start) || !inside(selection->end) || selection->end < selection->start) {
      throw RecordingError("the selection lies outside the recording's data");
    }
  }
  m_selection = selection;
}

}  // namespace PendrelHost
