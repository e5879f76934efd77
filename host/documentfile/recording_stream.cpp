/*
 * Writes a recording into one stream and reads it back. The layout is a version word, the sample
 * rate, an optional start time, the channel and event-channel lists, and a record count. Each
 * record follows with its header, its samples channel after channel and its events, and the
 * selection comes last. WriteRecording pulls samples from the recording a block at a time.
 * ReadRecording checks counts against limits and against the stream's size before taking room.
 * With SampleHolding::kInFiles it hands the samples of closed records to one shared
 * DocumentSampleStream built on a clone, instead of reading them. Errors from the recording and
 * the text reader reach callers as DocumentFileError.
 */
#include "host/documentfile/recording_stream.h"

#include <algorithm>
#include <vector>

#include "core/storage_bin_streams.h"
#include "core/string_record.h"
#include "core/xquor.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_stored_samples.h"
#include "host/recording/recording_error.h"

namespace PendrelHost {

namespace {

// The only version written; ReadRecording refuses every other value as written by a newer host.
constexpr LONG kRecordingVersion = 1;
// Samples are read in blocks of this many: a count the stream does not hold ends in a failed
// read, never in a large allocation.
constexpr std::size_t kSampleBlock = 1 << 20;
// More channels than any recording the host reads.
constexpr DWORD kMaxChannels = 4096;

void WriteText(Quor::BinOStream& out, const std::string& text) {
  Quor::WriteString(out, Quor::String(text));
}

std::string ReadText(Quor::BinIStream& in) {
  Quor::String text;
  Quor::ReadString(in, text);
  return text.ToUtf8String();
}

// `channel` picks the list (Recording::Channel or Recording::EventChannel): a 32-bit count, then
// title and unit per channel, as ReadChannels reads them back.
void WriteChannels(Quor::BinOStream& out, std::size_t count,
                   const ChannelInfo& (Recording::*channel)(std::size_t) const,
                   const Recording& recording) {
  out.WriteInt32(LONG(count));
  for (std::size_t i = 0; i < count; ++i) {
    WriteText(out, (recording.*channel)(i).title);
    WriteText(out, (recording.*channel)(i).unit);
  }
}

// A record is its start time, a 0/1 closed flag and a 64-bit tick count. Then come all ticks of
// channel 0, then channel 1 and so on, then per event channel a count and each event's tick,
// fraction and value. With 3,000,000 ticks a channel goes out as blocks of 1,048,576, 1,048,576
// and 902,848 floats.
void WriteRecord(Quor::BinOStream& out, const Recording& recording, std::size_t record) {
  out.WriteDouble(recording.RecordStartTime(record));
  out.WriteInt32(recording.IsClosed(record) ? 1 : 0);
  const int64_t ticks = recording.TickCount(record);
  out.WriteInt64(ticks);
  // Read a block at a time: samples the recording leaves in their file stay there.
  std::vector<float> block(std::size_t(std::min<int64_t>(ticks, kSampleBlock)));
  for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
    for (int64_t at = 0; at < ticks; at += kSampleBlock) {
      const auto n = std::size_t(std::min<int64_t>(kSampleBlock, ticks - at));
      const std::span<float> part(block.data(), n);
      // May throw RecordingError for samples left in a file that changed; WriteRecording turns
      // that into DocumentFileError.
      recording.ReadSamples(record, channel, at, part);
      out.WriteBytes(part.data(), DWORD(part.size_bytes()));
    }
  }
  for (std::size_t channel = 0; channel < recording.EventChannelCount(); ++channel) {
    const EventRecords& events = recording.Events(record, channel);
    out.WriteInt32(LONG(events.Count()));
    for (std::size_t i = 0; i < events.Count(); ++i) {
      const std::byte* event = events.Data(i);
      out.WriteInt32(EventTick(event));
      out.WriteFloat(EventFraction(event, events.RecordSize()));
      out.WriteDouble(EventValue(event, events.RecordSize()));
    }
  }
}

// A presence flag, then start and end as record and tick, 64 bits each, in the order ReadSelection
// reads its four words.
void WriteSelection(Quor::BinOStream& out, const std::optional<Selection>& selection) {
  out.WriteInt32(selection ? 1 : 0);
  if (!selection) return;
  for (const RecordPosition& position : {selection->start, selection->end}) {
    out.WriteInt64(LONGLONG(position.record));
    out.WriteInt64(position.tick);
  }
}

[[noreturn]] void Damaged(const char* what) {
  throw DocumentFileError(std::string("the recording kept in the document is damaged: ") + what);
}

// The read is tested before the limit, so a stream that ends here is reported as ending early
// rather than as an oversized count.
DWORD ReadCount(Quor::BinIStream& in, DWORD limit, const char* what) {
  DWORD count = 0;
  in.ReadUInt32(&count);
  if (!in.Good()) Damaged("it ends early");
  if (count > limit) Damaged(what);
  return count;
}

std::vector<ChannelInfo> ReadChannels(Quor::BinIStream& in) {
  // The limit stops a damaged count before the loop runs for billions of channels.
  const DWORD count = ReadCount(in, kMaxChannels, "it names too many channels");
  std::vector<ChannelInfo> channels;
  for (DWORD i = 0; i < count; ++i) {
    ChannelInfo info;
    info.title = ReadText(in);
    info.unit = ReadText(in);
    channels.push_back(std::move(info));
  }
  return channels;
}

// The record's length is checked against the stream before its room is taken, so that its
// samples are read into room of their exact size and handed over, never copied.
std::vector<float> ReadSamples(Quor::BinIStream& in, LONGLONG ticks) {
  std::vector<float> samples;
  samples.reserve(std::size_t(ticks));
  while (LONGLONG(samples.size()) < ticks) {
    // Each pass widens the vector by at most one block and reads into its new tail.
    const std::size_t n = std::min<LONGLONG>(kSampleBlock, ticks - LONGLONG(samples.size()));
    const std::size_t at = samples.size();
    samples.resize(at + n);
    if (FAILED(in.ReadBytes(samples.data() + at, DWORD(n * sizeof(float))))) {
      Damaged("it ends early");
    }
  }
  return samples;
}

// Each channel's samples of a closed record, left in the stream where they start at byte `at`:
// the stream moves past them.
std::vector<Recording::WholeSignal> StoredSignals(
    Quor::BinIStream& in, const std::shared_ptr<const DocumentSampleStream>& stream, ULONGLONG at,
    std::size_t channels, LONGLONG ticks) {
  // Each channel's samples begin ticks * 4 bytes after the previous channel's: with 1000 ticks
  // starting at byte 200, channels start at 200, 4200, 8200.
  std::vector<Recording::WholeSignal> signals;
  for (std::size_t channel = 0; channel < channels; ++channel) {
    signals.emplace_back(std::in_place_type<std::shared_ptr<const StoredSamples>>,
                         std::make_shared<DocumentStoredSignal>(stream, at, ticks));
    at += ULONGLONG(ticks) * sizeof(float);
  }
  // One skip over every channel leaves the input at the record's events.
  in.Skip(ULONGLONG(ticks) * sizeof(float) * channels);
  return signals;
}

// `streamBytes`: the size of the whole stream, past which no record's samples can lie. With a
// sample stream, a closed record's samples are left in it.
void ReadRecord(Quor::BinIStream& in, Recording& recording, ULONGLONG streamBytes,
                const std::shared_ptr<const DocumentSampleStream>& stream) {
  double start = 0;
  LONG closed = 0;
  LONGLONG ticks = 0;
  in.ReadDouble(&start);
  in.ReadInt32(&closed);
  in.ReadInt64(&ticks);
  ULONGLONG at = 0;
  // The position after the header is where this record's samples start.
  if (!in.Good() || !in.Position(at)) Damaged("it ends early");
  if (ticks < 0) Damaged("a record has a negative length");
  const std::size_t channels = recording.ChannelCount();
  // Done by division so nothing overflows: with a 10,000-byte stream, samples at byte 200 and 2
  // channels, at most 9800 / 4 / 2 = 1225 ticks pass.
  if (channels > 0 &&
      (at > streamBytes || ULONGLONG(ticks) > (streamBytes - at) / sizeof(float) / channels)) {
    Damaged("it ends early");
  }
  const std::size_t record = recording.AddRecord(start);
  // Only a closed record with samples is left in the stream. An open record, which may still grow,
  // is read into memory, as is every record when there is no sample stream.
  if (ticks > 0 && channels > 0 && closed && stream) {
    recording.AppendStoredSamples(record, StoredSignals(in, stream, at, channels, ticks));
  } else {
    std::vector<std::vector<float>> samples;
    for (std::size_t channel = 0; channel < channels; ++channel) {
      samples.push_back(ReadSamples(in, ticks));
    }
    // An empty record gets no samples appended; with no channels the loop above read nothing.
    if (ticks > 0) recording.AppendSamples(record, std::move(samples));
  }
  for (std::size_t channel = 0; channel < recording.EventChannelCount(); ++channel) {
    // A record may hold one event more than it has ticks, so a record of 0 ticks can still carry
    // one event.
    const DWORD count = ReadCount(in, DWORD(std::max<LONGLONG>(ticks, 0)) + 1,
                                  "a record has more events than ticks");
    for (DWORD i = 0; i < count; ++i) {
      EventRecord event{};
      in.ReadInt32(&event.tick);
      in.ReadFloat(&event.fraction);
      in.ReadDouble(&event.value);
      if (!in.Good()) Damaged("it ends early");
      recording.AddEvent(record, channel, event);
    }
  }
  // Closed only after its events are added.
  if (closed) recording.CloseRecord(record);
}

std::optional<Selection> ReadSelection(Quor::BinIStream& in) {
  LONG present = 0;
  in.ReadInt32(&present);
  if (!present) return std::nullopt;
  LONGLONG words[4] = {};
  for (LONGLONG& word : words) in.ReadInt64(&word);
  // A short read or a negative record index gives no selection rather than a damaged recording.
  if (!in.Good() || words[0] < 0 || words[2] < 0) return std::nullopt;
  return Selection{{std::size_t(words[0]), words[1]}, {std::size_t(words[2]), words[3]}};
}

}  // namespace

void WriteRecording(const Recording& recording, IStream* stream) {
  Quor::StorageBinOStreamLite out(stream);
  out.WriteInt32(kRecordingVersion);
  out.WriteDouble(recording.SampleRate());
  // The start date is always written as a flag and a value (0 when absent), so the layout does not
  // depend on it.
  out.WriteInt32(recording.StartDateTime() ? 1 : 0);
  out.WriteDouble(recording.StartDateTime().value_or(0.0));
  WriteChannels(out, recording.ChannelCount(), &Recording::Channel, recording);
  WriteChannels(out, recording.EventChannelCount(), &Recording::EventChannel, recording);
  out.WriteInt32(LONG(recording.RecordCount()));
  // Only writing the records can meet samples left in a changed file.
  try {
    for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
      WriteRecord(out, recording, record);
    }
  } catch (const RecordingError& error) {
    // Samples left in a file that changed since it was opened.
    throw DocumentFileError(std::string("the recording could not be written: ") + error.what());
  }
  WriteSelection(out, recording.CurrentSelection());
  // Close pushes out what the writer still holds, so a full disk may first show here.
  if (FAILED(out.Close())) throw DocumentFileError("the recording could not be written");
}

Recording ReadRecording(IStream* stream, SampleHolding holding) {
  STATSTG status{};
  // The stream's size bounds every record's sample count in ReadRecord.
  if (!stream || FAILED(stream->Stat(&status, STATFLAG_NONAME))) Damaged("its size cannot be read");
  std::shared_ptr<const DocumentSampleStream> samples;
  if (holding == SampleHolding::kInFiles) {
    Quor::ComPtr<IStream> own;
    // The clone has a position of its own, so later sample reads do not move `stream`.
    const HRESULT cloned = stream->Clone(Quor::ComPtrOut<IStream>::Bind(own));
    if (FAILED(cloned) || !own) Damaged("its samples cannot be read where they lie");
    samples = std::make_shared<DocumentSampleStream>(std::move(own));
  }
  try {
    Quor::StorageBinIStreamLite in(stream);
    LONG version = 0;
    in.ReadInt32(&version);
    if (!in.Good()) Damaged("it ends early");
    if (version != kRecordingVersion) {
      throw DocumentFileError("the recording kept in the document was written by a newer "
                              "version of the host");
    }
    double rate = 0, startDateTime = 0;
    LONG hasStart = 0;
    in.ReadDouble(&rate);
    in.ReadInt32(&hasStart);
    in.ReadDouble(&startDateTime);
    if (!in.Good()) Damaged("it ends early");
    Recording recording(rate);
    if (hasStart) recording.SetStartDateTime(startDateTime);
    for (ChannelInfo& info : ReadChannels(in)) recording.AddChannel(std::move(info));
    for (ChannelInfo& info : ReadChannels(in)) recording.AddEventChannel(std::move(info));
    // At most 0xFFFFFF records.
    const DWORD records = ReadCount(in, 0xFFFFFF, "it claims too many records");
    for (DWORD record = 0; record < records; ++record) {
      ReadRecord(in, recording, status.cbSize.QuadPart, samples);
    }
    // Caught on its own so that a selection outside the data is not reported as damage.
    try {
      recording.Select(ReadSelection(in));
    } catch (const RecordingError&) {
      // A selection outside the data is dropped; the data is whole.
    }
    return recording;
  } catch (const RecordingError& error) {
    Damaged(error.what());
  } catch (const XQuor&) {
    Damaged("a text in it cannot be read");
  }
}

}  // namespace PendrelHost
