// The recording kept in a document's stream: what is written reads back sample for sample, on
// records shorter and longer than one block of the reader, read into memory or left in the
// stream; a record that claims more samples than the stream could hold is refused as damaged
// before any room is taken for them; samples left in a stream that is cut later are told as
// unreadable, not read as something else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/com_ptr.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/recording_stream.h"
#include "host/recording/recording_error.h"
#include "platform/win32/global_memory.h"

namespace {

using PendrelHost::Recording;
using PendrelHost::SampleHolding;

constexpr SampleHolding kHoldings[] = {SampleHolding::kInMemory, SampleHolding::kInFiles};

Quor::ComPtr<IStream> MemoryStream() {
  Quor::ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Quor::ComPtrOut<IStream>::Bind(stream)), S_OK);
  return stream;
}

void Rewind(IStream* stream) {
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
}

// The recording written into a memory stream, read from its start. The stream is given its room
// first: grown write by write it would be copied each time.
Quor::ComPtr<IStream> Written(const Recording& recording, ULONGLONG room) {
  const Quor::ComPtr<IStream> stream = MemoryStream();
  ULARGE_INTEGER size{};
  size.QuadPart = room;
  stream->SetSize(size);
  PendrelHost::WriteRecording(recording, stream.Get());
  LARGE_INTEGER none{};
  ULARGE_INTEGER end{};
  stream->Seek(none, STREAM_SEEK_CUR, &end);
  stream->SetSize(end);
  Rewind(stream.Get());
  return stream;
}

// Two channels, a record per length: each sample tells its record, channel and tick.
Recording TwoChannels(const std::vector<int64_t>& lengths) {
  Recording recording(1000.0);
  recording.AddChannel({"ecg", "mV"});
  recording.AddChannel({"resp", "V"});
  for (const int64_t length : lengths) {
    const std::size_t record = recording.AddRecord(double(recording.RecordCount()) * 10000.0);
    std::vector<std::vector<float>> samples(2);
    for (int channel = 0; channel < 2; ++channel)
      for (int64_t tick = 0; tick < length; ++tick)
        samples[channel].push_back(float(record * 3 + channel) + float(tick % 1000) / 1000.0f);
    if (length > 0) recording.AppendSamples(record, std::move(samples));
    recording.CloseRecord(record);
  }
  return recording;
}

TEST(RecordingStream, ReadsBackWhatWasWrittenOnShortAndLongRecords) {
  const std::vector<int64_t> lengths = {0, 1, 999, (1 << 20) + 3};
  const Recording written = TwoChannels(lengths);
  const ULONGLONG room = 2 * ((1 << 20) + 1003) * sizeof(float) + 4096;
  const Quor::ComPtr<IStream> stream = Written(written, room);
  for (const SampleHolding holding : kHoldings) {
    Rewind(stream.Get());
    const Recording read = PendrelHost::ReadRecording(stream.Get(), holding);
    ASSERT_EQ(read.RecordCount(), lengths.size());
    ASSERT_EQ(read.ChannelCount(), 2u);
    for (std::size_t record = 0; record < lengths.size(); ++record) {
      SCOPED_TRACE(std::to_string(record) + (holding == SampleHolding::kInFiles ? " left" : ""));
      ASSERT_EQ(read.TickCount(record), lengths[record]);
      for (std::size_t channel = 0; channel < 2; ++channel) {
        // Stretches at the start, inside, and over the end (read as NaN past it).
        for (const int64_t start : {int64_t{0}, lengths[record] / 2, lengths[record] - 2}) {
          std::vector<float> a(5), b(5);
          written.ReadSamples(record, channel, start, a);
          read.ReadSamples(record, channel, start, b);
          EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << start;
        }
        const std::span<const float> a = written.Samples(record, channel);
        const std::span<const float> b = read.Samples(record, channel);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size_bytes()), 0) << channel;
      }
    }
  }
}

// Left in the stream, a closed record's samples are read when asked for: a stream cut after the
// recording was read fails those reads, naming the cause, while a record still open (read into
// memory, as it may grow) reads and grows as before.
TEST(RecordingStream, SamplesLeftInACutStreamAreToldUnreadable) {
  Recording written = TwoChannels({300, 40});
  const std::size_t open = written.AddRecord(99.0);
  const std::vector<std::vector<float>> first = {{1.5f, 2.5f}, {3.5f, 4.5f}};
  written.AppendSamples(open, std::vector<std::vector<float>>(first));
  const Quor::ComPtr<IStream> stream = Written(written, 0);
  Recording read = PendrelHost::ReadRecording(stream.Get(), SampleHolding::kInFiles);
  ULARGE_INTEGER cut{};
  stream->SetSize(cut);
  std::vector<float> values(4);
  for (const std::size_t record : {0u, 1u}) {
    SCOPED_TRACE(record);
    EXPECT_THROW(
        {
          try {
            read.ReadSamples(record, 1, 3, values);
          } catch (const PendrelHost::RecordingError& error) {
            EXPECT_NE(std::string(error.what()).find("changed after it was opened"),
                      std::string::npos)
                << error.what();
            throw;
          }
        },
        PendrelHost::RecordingError);
  }
  ASSERT_TRUE(read.ReadFailure());
  EXPECT_FALSE(read.IsClosed(open));
  const float more[] = {5.5f};
  const std::span<const float> block(more);
  read.AppendSamples(open, std::vector<std::span<const float>>{block, block});
  read.ReadSamples(open, 1, 0, values);
  EXPECT_EQ(values[0], 3.5f);
  EXPECT_EQ(values[1], 4.5f);
  EXPECT_EQ(values[2], 5.5f);
  EXPECT_TRUE(std::isnan(values[3]));
}

// A record's tick count follows its start and closed words; a count beyond what the stream
// holds is damage, told at once, in the first record and in one after another.
TEST(RecordingStream, ARecordClaimingMoreSamplesThanTheStreamHoldsIsDamaged) {
  const std::vector<std::vector<int64_t>> recordings = {{2500}, {100, 2500}};
  for (const std::vector<int64_t>& lengths : recordings) {
    for (const int64_t claimed : {int64_t{7500}, int64_t{1} << 40, INT64_MAX}) {
      SCOPED_TRACE(std::to_string(lengths.size()) + " records, " + std::to_string(claimed));
      const Quor::ComPtr<IStream> stream = Written(TwoChannels(lengths), 0);
      STATSTG status{};
      stream->Stat(&status, STATFLAG_NONAME);
      std::string bytes(status.cbSize.QuadPart, '\0');
      Rewind(stream.Get());
      ULONG got = 0;
      stream->Read(bytes.data(), ULONG(bytes.size()), &got);
      // The last record's tick count is the only 2500 written as 64 bits.
      const int64_t ticks = 2500;
      const std::string pattern(reinterpret_cast<const char*>(&ticks), sizeof ticks);
      const std::size_t at = bytes.find(pattern);
      ASSERT_NE(at, std::string::npos);
      std::memcpy(bytes.data() + at, &claimed, sizeof claimed);
      const Quor::ComPtr<IStream> damaged = MemoryStream();
      ULONG put = 0;
      damaged->Write(bytes.data(), ULONG(bytes.size()), &put);
      for (const SampleHolding holding : kHoldings) {
        Rewind(damaged.Get());
        try {
          PendrelHost::ReadRecording(damaged.Get(), holding);
          ADD_FAILURE() << "read";
        } catch (const PendrelHost::DocumentFileError& error) {
          EXPECT_STREQ(error.what(),
                       "the recording kept in the document is damaged: it ends early");
        }
      }
    }
  }
}

}  // namespace
