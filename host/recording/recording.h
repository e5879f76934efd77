// A recording document: records of sampled channels and event channels at one tick rate. A
// record grows while it is being sampled and is closed when its data is complete; the samples
// of every channel of a record reach the same tick. A sample that the source marks as missing
// (invalid) is NaN: the ticks of a gap hold no signal. Not thread-safe: the document's owner
// serialises access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "host/recording/event_records.h"
#include "host/recording/first_failure.h"
#include "host/recording/record_comments.h"
#include "host/recording/selection.h"
#include "host/recording/stored_samples.h"

namespace PendrelHost {

// "360 Hz": a rate as the host's messages write it.
std::string RateText(double rate);

struct ChannelInfo {
  std::string title;
  std::string unit;
};

class Recording {
 public:
  // The rates the detection chain works at. Below 100 Hz the slowest preset's 80 ms QRS complex
  // spans fewer than eight samples, too few to measure its form; rodent ECGs, with QRS complexes
  // of 10 ms, are recorded at up to 10 kHz. Readers bring faster files down to this range.
  static constexpr double kMinSampleRate = 100.0;
  static constexpr double kMaxSampleRate = 10000.0;
  // More channels than any acquisition system records, and than EDF (9,999) or GDF (65,535)
  // can hold: a source that names more is not a recording.
  static constexpr std::size_t kMaxChannels = 65536;
  // Records start within a century of the document's start, before or after: no clock of a
  // recording gives a later time, and up to there a time in seconds still holds its
  // microseconds (a double's 52 bits of fraction), so every tick has a time of its own.
  static constexpr double kLatestRecordStart = 100 * 365.25 * 86400;

  // Throws RecordingError for a rate outside kMinSampleRate to kMaxSampleRate.
  explicit Recording(double sampleRate);

  double SampleRate() const { return m_sampleRate; }
  double TickPeriod() const { return 1.0 / m_sampleRate; }
  // The rate of a recording that has neither channels nor records yet, which a device sets
  // when it starts; throws RecordingError otherwise, or for a rate outside the limits.
  void SetSampleRate(double sampleRate);

  // Seconds since 1970-01-01 00:00 of the document's start, when the source tells it.
  std::optional<double> StartDateTime() const { return m_startDateTime; }
  void SetStartDateTime(std::optional<double> seconds) { m_startDateTime = seconds; }

  // Channels are laid out before the first record; throws RecordingError past kMaxChannels.
  std::size_t AddChannel(ChannelInfo info);
  std::size_t AddEventChannel(ChannelInfo info);
  std::size_t ChannelCount() const { return m_channels.size(); }
  std::size_t EventChannelCount() const { return m_eventChannels.size(); }
  const ChannelInfo& Channel(std::size_t channel) const { return m_channels.at(channel); }
  const ChannelInfo& EventChannel(std::size_t channel) const { return m_eventChannels.at(channel); }

  // A new, open record starting startTime seconds after the document start. Throws
  // RecordingError for a start beyond kLatestRecordStart either way (CheckRecordStart).
  std::size_t AddRecord(double startTime);
  static void CheckRecordStart(double startTime);
  std::size_t RecordCount() const { return m_records.size(); }
  double RecordStartTime(std::size_t record) const { return At(record).startTime; }
  // The end of data: ticks sampled so far.
  int64_t TickCount(std::size_t record) const { return At(record).tickCount; }
  bool IsClosed(std::size_t record) const { return At(record).closed; }

  // Makes room for a record to reach `ticks` without moving its samples again on the way.
  void ReserveTicks(std::size_t record, int64_t ticks);
  // One block of samples per channel, all of the same length, appended to an open record.
  void AppendSamples(std::size_t record, std::span<const std::span<const float>> channels);
  // The same for a record's first block, taken over without a copy: a file's whole signal.
  void AppendSamples(std::size_t record, std::vector<std::vector<float>>&& channels);
  // A channel's whole signal in a record: its values, or left where its source keeps them.
  using WholeSignal = std::variant<std::vector<float>, std::shared_ptr<const StoredSamples>>;
  // A record's whole signal, one per channel, all of one count; a stored one is read when
  // something asks for it.
  void AppendStoredSamples(std::size_t record, std::vector<WholeSignal> channels);
  void AddEvent(std::size_t record, std::size_t eventChannel, const EventRecord& event);
  void CloseRecord(std::size_t record);

  // The values of ticks [start, start + values.size()); ticks outside the record's data read
  // as NaN. Reads stored samples without holding them: this is how long work reads a channel.
  void ReadSamples(std::size_t record, std::size_t channel, int64_t start,
                   std::span<float> values) const;
  // A channel's every sample at once. Stored samples are read whole into memory the first time
  // (and kept for as long as the recording), so what works through a long record in stretches
  // calls ReadSamples instead.
  std::span<const float> Samples(std::size_t record, std::size_t channel) const;
  const EventRecords& Events(std::size_t record, std::size_t eventChannel) const;
  // The comments on a record, which may be added to a closed record too.
  RecordComments& Comments(std::size_t record);
  const RecordComments& Comments(std::size_t record) const;
  // The first error that reading stored samples threw (their file changed since it was
  // opened, or could not be read), or none. Whoever runs long work over the recording looks
  // here when it is done: a reader that answers a module through an interface can only fail the
  // call, which the module may take for the end of the data.
  std::optional<std::string> ReadFailure() const;

  // What the reader changed or left out of the source to make the recording (signals put on
  // another rate, signals it could not hold), one line each, for the user to read.
  const std::vector<std::string>& ReadingNotes() const { return m_readingNotes; }
  void AddReadingNote(std::string note) { m_readingNotes.push_back(std::move(note)); }

  const std::optional<Selection>& CurrentSelection() const { return m_selection; }
  // Throws RecordingError for a selection outside the data or ending before it starts.
  void Select(std::optional<Selection> selection);

 private:
  // A channel's samples in memory, or stored by the source and then held only once Samples
  // asked for them all.
  struct ChannelSamples {
    mutable std::vector<float> held;
    std::shared_ptr<const StoredSamples> stored;
  };

  struct Record {
    double startTime = 0.0;
    int64_t tickCount = 0;
    bool closed = false;
    std::vector<ChannelSamples> samples;      // per channel
    std::vector<EventRecords> events;         // per event channel
    RecordComments comments;
  };

  const Record& At(std::size_t record) const;
  // Throws RecordingError for a block that does not fit the channels or the record's limit.
  void CheckBlock(std::size_t record, const Record& target,
                  std::span<const std::span<const float>> channels) const;
  Record& OpenRecord(std::size_t record);
  // Throws RecordingError for a channel the record does not have.
  const ChannelSamples& ChannelAt(const Record& found, std::size_t channel) const;

  // Throws what `read` throws, noted as the read failure first.
  template <typename Read>
  void NotingFailure(Read read) const;

  double m_sampleRate;
  mutable FirstFailure m_readFailure;  // of stored reads
  std::optional<double> m_startDateTime;
  std::vector<ChannelInfo> m_channels;
  std::vector<ChannelInfo> m_eventChannels;
  std::vector<Record> m_records;
  std::optional<Selection> m_selection;
  std::vector<std::string> m_readingNotes;
};

}  // namespace PendrelHost
