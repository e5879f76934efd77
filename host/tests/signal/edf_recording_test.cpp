// EDF and BDF files read by the host's own reader: channels in physical units, the start, signals
// at rates of their own, and a clear refusal for every header that does not hold together (every
// sample of EDF, EDF+ and BDF files of many layouts is checked against an independent reader in
// reference/check_edf_bdf_gdf_files.py).
#include "host/recording/edf_recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "host/tests/signal/edf_test_file.h"
#include "host/tests/signal/signal_test_support.h"
#include "host/tests/signal/test_folder.h"

namespace PendrelHost {
namespace {

using EdfRecordingTest = Testing::TestFolder;

TEST_F(EdfRecordingTest, ReadsAnEdfFileInPhysicalUnits) {
  std::vector<double> ramp, wave;
  for (int i = 0; i < 600; ++i) {
    ramp.push_back(-2.0 + i * 0.005);
    wave.push_back(100.0 * std::sin(i * 0.05));
  }
  const auto path = folder / "two.edf";
  Testing::WriteEdf(path, 200, {{"ECG I", "mV", -5.0, 5.0, ramp}, {"Resp", "uV", -200.0, 200.0, wave}});

  const Recording recording = LoadRecordingFile(path);
  EXPECT_EQ(recording.SampleRate(), 200.0);
  ASSERT_EQ(recording.ChannelCount(), 2u);
  EXPECT_EQ(recording.Channel(0).title, "ECG I");
  EXPECT_EQ(recording.Channel(0).unit, "mV");
  EXPECT_EQ(recording.Channel(1).unit, "uV");
  ASSERT_EQ(recording.TickCount(0), 600);
  for (int i = 0; i < 600; ++i) {
    ASSERT_NEAR(recording.Samples(0, 0)[i], ramp[i], 1e-3) << i;
    ASSERT_NEAR(recording.Samples(0, 1)[i], wave[i], 1e-2) << i;
  }
  ASSERT_TRUE(recording.StartDateTime());
  EXPECT_EQ(*recording.StartDateTime(), 1614680430.0);  // 2021-03-02 10:20:30
  EXPECT_TRUE(recording.ReadingNotes().empty());
}

// The recording takes its fastest signal's rate, never a common multiple of them all, and says
// which signals it put on it; a file whose every signal is too slow says which is fastest.
TEST_F(EdfRecordingTest, SignalsAtRatesOfTheirOwnTakeTheFastestOnesRate) {
  std::vector<Testing::EdfChannel> channels;
  for (const int rate : {1000, 800, 500, 975, 999}) {
    channels.push_back({"S" + std::to_string(rate), "uV", -100.0, 100.0, std::vector<double>(2 * rate, 1.0), rate});
  }
  const auto path = folder / "rates.edf";
  Testing::WriteEdf(path, 0, channels);
  const Recording recording = LoadRecordingFile(path);
  EXPECT_EQ(recording.SampleRate(), 1000.0);
  ASSERT_EQ(recording.ChannelCount(), 5u);
  ASSERT_EQ(recording.TickCount(0), 2000);
  for (std::size_t channel = 0; channel < 5; ++channel) {
    for (const float sample : recording.Samples(0, channel)) ASSERT_NEAR(sample, 1.0f, 1e-2f) << channel;
  }
  EXPECT_THAT(recording.ReadingNotes(),
              testing::ElementsAre(path.string() +
                                   ": interpolated to the recording's 1000 Hz, the rate of its fastest signal: "
                                   "\"S800\" (800 Hz), \"S500\" (500 Hz), \"S975\" (975 Hz), \"S999\" (999 Hz)"));

  const auto slow = folder / "slow.edf";
  Testing::WriteEdf(slow, 0, {{"SpO2", "%", 0, 100, std::vector<double>(2, 90.0), 1},
                              {"Pleth", "", -1, 1, std::vector<double>(100, 0.0), 50}});
  EXPECT_EQ(Testing::FailureOf<RecordingError>([&] { LoadRecordingFile(slow); }),
            slow.string() + ": its fastest signal, \"Pleth\", is sampled at 50 Hz, below the host's 100 Hz");
  // A label's bytes are quoted whole: a NUL would end the message where it stands.
  const auto nul = folder / "nul.edf";
  Testing::WriteEdf(nul, 0, {{"SpO2", "%", 0, 100, std::vector<double>(2, 90.0), 1},
                             {std::string("Ple\0th\n", 7), "", -1, 1, std::vector<double>(100, 0.0), 50}});
  EXPECT_EQ(Testing::FailureOf<RecordingError>([&] { LoadRecordingFile(nul); }),
            nul.string() + ": its fastest signal, \"Ple\\x00th\\x0a\", is sampled at 50 Hz, below the host's 100 Hz");
}

// Every field of the header of a recording of three one-second records of 200 samples, changed
// in turn (files cut in each part are in the command's table, bad_recording_files_test.cpp).
TEST_F(EdfRecordingTest, HeadersThatDoNotHoldTogetherAreRefused) {
  Testing::WriteEdf(folder / "good.edf", 200, {{"ECG", "mV", -5.0, 5.0, std::vector<double>(600, 0.0)}});
  const std::string edf = Contents(folder / "good.edf");
  const auto patched = [](std::string bytes, std::size_t offset, std::string_view text) {
    return bytes.replace(offset, text.size(), text);
  };
  const std::string annotationsOnly =
      patched(patched(patched(edf, 192, "EDF+C"), 244, "0       "), 256, "EDF Annotations ");
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {patched(edf, 236, "-1      "), "the header does not say how many data records it holds"},
      {patched(edf, 236, "0       "), "the header names no data records"},
      {patched(edf, 236, "3.5     "), "the header's number of data records '3.5     ' is not a count"},
      // Every byte quoted: a control byte (a NUL, which would end the message) as \xNN, and a
      // byte that is no text as it is, for the printer to show as \xNN.
      {patched(edf, 236, std::string("3\0\xff\x01    ", 8)),
       "the header's number of data records '3\\x00\xff\\x01    ' is not a number"},
      {patched(edf, 236, "4       "), "the header claims 4 data records of 400 bytes, but the file holds 3"},
      {patched(edf, 244, "0       "), "the data record duration '0       ' is not positive"},
      {patched(edf, 244, "nan     "), "the header's data record duration 'nan     ' is not a number"},
      {patched(edf, 252, "0   "), "the header names no signals"},
      {patched(edf, 184, "768     "), "the header's size 768 does not fit its 1 signals"},
      {patched(edf, 256 + 120, "32767   "), "signal 1's digital minimum is not below its maximum"},
      {patched(edf, 256 + 216, "0       "), "the header's samples per data record '0       ' is not a count"},
      {patched(edf, 256 + 216, "99999999"), "one data record of its signals would be larger than the whole file"},
      {annotationsOnly, "it holds no signals, only annotations"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(
        Testing::FailureOf<RecordingError>(
            [&] { ReadEdfRecording(MemoryBytes(c.bytes, "bad"), SampleHolding::kInMemory); }),
        testing::StartsWith(std::string("bad: cannot be read as a recording: ") + c.message));
  }
  EXPECT_EQ(ReadEdfRecording(MemoryBytes(edf, "good"), SampleHolding::kInMemory).TickCount(0), 600);
}

// A file of signals in data records of `recordSeconds`: two at the recording's rate, whose
// samples sweep the digital range (its ends included) differently, and, when `slow`, one at a
// quarter of it.
std::string EdfSignals(int bytesPerSample, double recordSeconds, int perRecord, std::size_t records,
                       bool slow = true) {
  const int32_t top = bytesPerSample == 3 ? 8388607 : 32767;
  std::vector<Testing::DigitalSignal> signals = {
      {"ECG", -3.2, 4.1, -double(top) - 1, double(top), perRecord, {}},
      {"Same", -double(top) - 1, double(top), -double(top) - 1, double(top), perRecord, {}},
      {"Slow", -1.0, 1.0, -100, 100, perRecord / 4, {}}};
  if (!slow) signals.pop_back();
  for (Testing::DigitalSignal& signal : signals) {
    const auto count = std::size_t(signal.samplesPerRecord) * records;
    const int64_t span = int64_t(signal.digitalMaximum - signal.digitalMinimum) + 1;
    for (std::size_t i = 0; i < count; ++i) {
      const int64_t step =
          int64_t(i) * (signal.label == "Same" ? 7919 : 104729) + int64_t(signal.label.size());
      signal.samples.push_back(int32_t(int64_t(signal.digitalMinimum) + step % span));
    }
    signal.samples[0] = int32_t(signal.digitalMinimum);
    signal.samples[1] = int32_t(signal.digitalMaximum);
  }
  return Testing::EdfBytes(bytesPerSample, recordSeconds, signals);
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Read from the file a stretch at a time, a signal gives the very floats it gives read whole:
// from its first sample, across data records, across the stretches a read is taken in, at
// either end; in EDF and in BDF (24 bits, negative values), in data records smaller and larger
// than what is read at once. The slow signal is read whole, as it was.
TEST(EdfStoredSignal, SamplesReadFromTheFileAreThoseReadWhole) {
  struct Case {
    int bytesPerSample;
    double recordSeconds;
    int perRecord;
    std::size_t records;
  } cases[] = {{2, 1.0, 200, 360}, {3, 0.5, 400, 180}, {3, 1500.0, 240000, 2}};
  for (const Case& c : cases) {
    const std::string bytes = EdfSignals(c.bytesPerSample, c.recordSeconds, c.perRecord, c.records);
    const Recording whole = ReadEdfRecording(MemoryBytes(bytes, "whole"), SampleHolding::kInMemory);
    const Recording stored =
        ReadEdfRecording(MemoryBytes(bytes, "stored"), SampleHolding::kInFiles);
    const int64_t ticks = whole.TickCount(0);
    ASSERT_EQ(stored.TickCount(0), ticks);
    ASSERT_EQ(ticks, int64_t(c.perRecord) * int64_t(c.records));
    const auto stretch = int64_t(kStoredSamplesPerStretch);
    const int64_t starts[] = {
        0, 1, -5, c.perRecord - 2, 3 * c.perRecord - 1, stretch - 3, ticks - 3, ticks + 2};
    for (std::size_t channel = 0; channel < 3; ++channel) {
      const std::span<const float> expected = whole.Samples(0, channel);
      for (const int64_t start : starts) {
        std::vector<float> values(77);
        stored.ReadSamples(0, channel, start, values);
        for (std::size_t i = 0; i < values.size(); ++i) {
          const int64_t tick = start + int64_t(i);
          if (tick < 0 || tick >= ticks) {
            ASSERT_TRUE(std::isnan(values[i])) << tick;
          } else {
            ASSERT_TRUE(SameBits(values[i], expected[std::size_t(tick)]))
                << c.bytesPerSample << " channel " << channel << " tick " << tick;
          }
        }
      }
      std::vector<float> across(std::size_t(std::min(2 * stretch + 9, ticks - 5)));
      stored.ReadSamples(0, channel, 5, across);
      EXPECT_TRUE(std::equal(across.begin(), across.end(), expected.begin() + 5, SameBits))
          << channel;
      const std::span<const float> all = stored.Samples(0, channel);
      EXPECT_TRUE(std::equal(all.begin(), all.end(), expected.begin(), expected.end(), SameBits))
          << channel;
    }
    // The physical range is the digital one: each value is its digital sample, the ends included.
    const std::span<const float> same = stored.Samples(0, 1);
    const float top = c.bytesPerSample == 3 ? 8388607.0f : 32767.0f;
    EXPECT_EQ(same[0], -top - 1);
    EXPECT_EQ(same[1], top);
    EXPECT_EQ(same[2], -top - 1 + float(2 * 7919 + 4));
  }
}

// Bytes in memory that count what is read of them.
class CountedBytes : public ByteSource {
 public:
  CountedBytes(std::string_view bytes, std::size_t& read)
      : m_bytes(MemoryBytes(bytes, "counted")), m_read(read) {}
  const std::string& Name() const override { return m_bytes->Name(); }
  uint64_t Size() const override { return m_bytes->Size(); }
  std::size_t Read(std::span<char> into) override {
    const std::size_t count = m_bytes->Read(into);
    m_read += count;
    return count;
  }
  void SeekTo(uint64_t position) override { m_bytes->SeekTo(position); }
  std::size_t ReadAt(uint64_t position, std::span<char> into) const override {
    const std::size_t count = m_bytes->ReadAt(position, into);
    m_read += count;
    return count;
  }

 private:
  std::unique_ptr<ByteSource> m_bytes;
  std::size_t& m_read;
};

// Opening reads the header and the first data record; a channel's samples are taken from the
// file when it is read, and a channel nobody reads is never decoded (its bytes, changed after
// opening, show only when it is read).
TEST(EdfStoredSignal, AChannelIsDecodedOnlyWhenRead) {
  std::string bytes = EdfSignals(2, 1.0, 200, 50, false);
  std::size_t read = 0;
  const Recording recording =
      ReadEdfRecording(std::make_unique<CountedBytes>(bytes, read), SampleHolding::kInFiles);
  const std::size_t header = 256 * 3, dataRecord = (200 + 200) * 2;
  EXPECT_LE(read, header + dataRecord);
  recording.Samples(0, 0);
  // The second signal's first sample, its digital minimum, now 0; and its second further on.
  bytes[header + 200 * 2] = 0;
  bytes[header + 200 * 2 + 1] = 0;
  bytes[header + dataRecord * 7 + 200 * 2 + 2] = 5;
  bytes[header + dataRecord * 7 + 200 * 2 + 3] = 0;
  std::vector<float> values(2);
  recording.ReadSamples(0, 1, 0, values);
  EXPECT_EQ(values[0], 0.0f);
  recording.ReadSamples(0, 1, 200 * 7, values);
  EXPECT_EQ(values[1], 5.0f);
}

// A file changed after it was opened is not read as if it were the file that was checked: it
// is cut short, or written to (the modification time set apart, as a later write leaves it
// whatever the clock's resolution); read at its start or further on. The recording keeps the
// refusal for the command that ran the analysis to report.
TEST_F(EdfRecordingTest, AFileChangedAfterOpeningIsRefusedWhenRead) {
  const std::string bytes = EdfSignals(2, 1.0, 200, 50);
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> change;
  } cases[] = {{"cut",
                [](const std::filesystem::path& path) {
                  std::filesystem::resize_file(path, 256 * 4 + 900 * 30);
                }},
               {"written", [&](const std::filesystem::path& path) {
                  const auto modified = std::filesystem::last_write_time(path);
                  std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(256 * 4)
                      << "XY";
                  std::filesystem::last_write_time(path, modified + std::chrono::seconds(2));
                }}};
  for (const Case& c : cases) {
    for (const int64_t start : {int64_t(0), int64_t(200 * 45)}) {
      const auto path = Write(std::string(c.name) + ".edf", bytes);
      const Recording recording = LoadRecordingFile(path);
      std::vector<float> values(100);
      recording.ReadSamples(0, 0, start, values);
      EXPECT_FALSE(recording.ReadFailure());
      c.change(path);
      const std::string refusal =
          path.string() +
          ": the file was changed after it was opened; open it again to read it as it is now";
      EXPECT_EQ(
          Testing::FailureOf<RecordingError>([&] { recording.ReadSamples(0, 0, start, values); }),
          refusal)
          << c.name << " " << start;
      // Kept for whoever ran the work that read it, where the error went no further.
      EXPECT_EQ(recording.ReadFailure(), refusal);
    }
  }
}

// A header that names fewer data records than the file holds: the records it names are the
// recording, and a note tells how many more the file holds and how long they last, and a data
// record cut short after them (a writer stopped inside it); in EDF and BDF, with the first record
// alone named or all but the last or all, the cut one one byte long, inside a sample or one byte
// short of whole, and whether the signals are read whole or left in the file. A header that
// names every byte has no such note.
TEST(EdfRecording, RecordsPastThoseTheHeaderNamesAreToldWithTheirCount) {
  constexpr int kPerRecord = 200;
  constexpr std::size_t kRecords = 30;
  const struct {
    std::size_t named;
    std::string whole;  // what is left out, the file ending with whole records
    std::string cut;    // the same, with a record cut short after them
  } cases[] = {{1, "the 29 after them are left out (29 s)", "the 29 after them (29 s) and the cut one are left out"},
               {5, "the 25 after them are left out (25 s)", "the 25 after them (25 s) and the cut one are left out"},
               {kRecords - 1, "the last one is left out (1 s)",
                "the one after them (1 s) and the cut one are left out"},
               {kRecords, "", "the cut one is left out"}};
  for (const int bytesPerSample : {2, 3}) {
    for (const bool slow : {false, true}) {
      const std::string bytes = EdfSignals(bytesPerSample, 1.0, kPerRecord, kRecords + 1, slow);
      const std::size_t header = std::size_t(256 * (slow ? 4 : 3));
      const std::size_t recordBytes = (bytes.size() - header) / (kRecords + 1);
      const Recording whole = ReadEdfRecording(MemoryBytes(bytes, "whole"), SampleHolding::kInMemory);
      for (const auto& c : cases) {
        for (const std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(123), recordBytes - 1}) {
          SCOPED_TRACE(std::to_string(bytesPerSample) + " bytes, " + std::to_string(c.named) + " named, " +
                       std::to_string(cut) + " bytes cut" + (slow ? ", read whole" : ", left in the file"));
          std::string patched = bytes.substr(0, header + kRecords * recordBytes + cut);
          patched.replace(236, 8, (std::to_string(c.named) + "        ").substr(0, 8));
          for (const SampleHolding holding : {SampleHolding::kInMemory, SampleHolding::kInFiles}) {
            const Recording recording = ReadEdfRecording(MemoryBytes(patched, "cut"), holding);
            EXPECT_EQ(recording.TickCount(0), int64_t(c.named) * kPerRecord);
            EXPECT_EQ(recording.Samples(0, 1).back(), whole.Samples(0, 1)[c.named * kPerRecord - 1]);
            if (c.named == kRecords && cut == 0) {
              EXPECT_THAT(recording.ReadingNotes(),
                          testing::Not(testing::Contains(testing::HasSubstr("header names"))));
              continue;
            }
            const std::string cutShort = " and " + std::to_string(cut) + " of the " + std::to_string(recordBytes) +
                                         " bytes of one more, cut short";
            EXPECT_THAT(recording.ReadingNotes(),
                        testing::Contains("cut: the header names " + std::to_string(c.named) +
                                          " data records, but the file holds 30" + (cut ? cutShort : "") + ": " +
                                          (cut ? c.cut : c.whole)));
          }
        }
      }
    }
  }
}

// A recording stopped inside a data record: the file holds the records its header names and
// part of one more. Its whole records are read and the cut one is told, wherever the cut falls:
// after every whole sample of the record (some of which share out evenly over the records
// before, as a record size that the header got wrong would) and inside a sample; in EDF and
// BDF, one signal or several.
TEST(EdfRecording, ARecordingCutInsideADataRecordIsReadToItsLastWholeRecord) {
  constexpr int kPerRecord = 200;
  constexpr std::size_t kRecords = 30;
  for (const int bytesPerSample : {2, 3}) {
    for (const bool several : {false, true}) {
      std::vector<Testing::DigitalSignal> signals = {{"ECG", -1.0, 1.0, -1000.0, 1000.0, kPerRecord, {}}};
      if (several) {
        signals.push_back({"Second", -1.0, 1.0, -1000.0, 1000.0, kPerRecord, {}});
        signals.push_back({"Slow", -1.0, 1.0, -1000.0, 1000.0, kPerRecord / 4, {}});
      }
      for (Testing::DigitalSignal& signal : signals) {
        for (std::size_t i = 0; i < (kRecords + 1) * std::size_t(signal.samplesPerRecord); ++i)
          signal.samples.push_back(int32_t(i % 1999) - 999);
      }
      const std::string bytes = Testing::EdfBytes(bytesPerSample, 1.0, signals);
      const std::size_t header = 256 * (signals.size() + 1);
      const std::size_t recordBytes = (bytes.size() - header) / (kRecords + 1);
      for (std::size_t cut = 1; cut < recordBytes; ++cut) {
        SCOPED_TRACE(std::to_string(bytesPerSample) + " bytes a sample, " + std::to_string(signals.size()) +
                     " signals, cut after " + std::to_string(cut) + " bytes");
        std::string patched = bytes.substr(0, header + kRecords * recordBytes + cut);
        patched.replace(236, 8, (std::to_string(kRecords) + "        ").substr(0, 8));
        const Recording recording = ReadEdfRecording(MemoryBytes(patched, "cut.edf"), SampleHolding::kInFiles);
        ASSERT_EQ(recording.TickCount(0), int64_t(kRecords) * kPerRecord);
        std::vector<float> last(1);
        recording.ReadSamples(0, 0, int64_t(kRecords) * kPerRecord - 1, last);
        EXPECT_FLOAT_EQ(last[0], float(int(kRecords * kPerRecord - 1) % 1999 - 999) / 1000.0f);
        EXPECT_THAT(recording.ReadingNotes(),
                    testing::Contains("cut.edf: the header names 30 data records, but the file holds 30 and " +
                                      std::to_string(cut) + " of the " + std::to_string(recordBytes) +
                                      " bytes of one more, cut short: the cut one is left out"));
      }
    }
  }
}

// A header whose samples per data record make records smaller than the file's bytes after the
// header share out into, a whole number of samples more to each, cannot be trusted: read as it
// says, every record but the first would be read from the wrong place, at the wrong rate. Such a
// file is refused when the bytes over are a record or more (fewer are a record cut short, read as
// one); in EDF and BDF, one signal or several, any of them misstated. A file of one data record
// says nothing by its length: the bytes after it are told as a record cut short. One that makes
// them larger than the file holds is refused as it was.
TEST(EdfRecording, ARecordSizeTheFilesLengthContradictsIsRefused) {
  const struct {
    int bytesPerSample;
    std::vector<int> perRecord;  // of each signal, as the records hold them
    std::size_t misstated;       // the signal whose count the header gets wrong
    int said;                    // its count in the header
    std::size_t records;
    std::string message;
  } cases[] = {
      {2, {250}, 0, 245, 120,
       "cannot be read as a recording: its 120 data records fill the file's 60000 bytes after the header "
       "exactly as records of 500 bytes, where the header's samples per data record make 490: the header cannot be "
       "trusted"},
      {3, {200, 200, 50}, 1, 160, 40,
       "cannot be read as a recording: its 40 data records fill the file's 54000 bytes after the header exactly as "
       "records of 1350 bytes, where the header's samples per data record make 1230: the header cannot be trusted"},
      {2, {250, 250}, 0, 190, 40,
       "cannot be read as a recording: its 40 data records fill the file's 40000 bytes after the header exactly as "
       "records of 1000 bytes, where the header's samples per data record make 880: the header cannot be trusted"},
      {2, {250}, 0, 251, 120,
       "cannot be read as a recording: the header claims 120 data records of 502 bytes, but the file holds 119"},
  };
  for (const auto& c : cases) {
    std::vector<Testing::DigitalSignal> signals;
    for (std::size_t i = 0; i < c.perRecord.size(); ++i) {
      signals.push_back({"S" + std::to_string(i + 1), -1.0, 1.0, -1000.0, 1000.0, c.perRecord[i], {}});
      for (std::size_t j = 0; j < c.records * std::size_t(c.perRecord[i]); ++j)
        signals.back().samples.push_back(int32_t(j % 1000));
    }
    std::string bytes = Testing::EdfBytes(c.bytesPerSample, 1.0, signals);
    bytes.replace(256 + signals.size() * 216 + c.misstated * 8, 8, (std::to_string(c.said) + "        ").substr(0, 8));
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Testing::FailureOf<RecordingError>(
                  [&] { ReadEdfRecording(MemoryBytes(bytes, "size.edf"), SampleHolding::kInFiles); }),
              "size.edf: " + c.message);
  }
  // The file of one data record, read with a word.
  std::vector<Testing::DigitalSignal> one = {{"ECG", -1.0, 1.0, -1000.0, 1000.0, 250, std::vector<int32_t>(250, 7)}};
  std::string bytes = Testing::EdfBytes(2, 1.0, one);
  bytes.replace(256 + 216, 8, "249     ");
  const Recording recording = ReadEdfRecording(MemoryBytes(bytes, "one.edf"), SampleHolding::kInFiles);
  EXPECT_EQ(recording.TickCount(0), 249);
  EXPECT_THAT(recording.ReadingNotes(),
              testing::Contains("one.edf: the header names 1 data records, but the file holds 1 and 2 of the 498 "
                                "bytes of one more, cut short: the cut one is left out"));
}

// An EDF+C file of one-second data records whose annotations begin, in record i, with the text
// `onsets[i]` where the start should stand, with a signal read from the file and, when `slow`,
// one read whole.
std::string EdfPlusContinuous(const std::vector<std::string>& onsets, bool slow) {
  std::vector<Testing::DigitalSignal> signals = {{"ECG", -1, 1, -32768, 32767, 200, {}},
                                                 {"Slow", -1, 1, -100, 100, 50, {}},
                                                 {"EDF Annotations", -1, 1, -32768, 32767, 30, {}}};
  for (const std::string& onset : onsets) {
    signals[0].samples.insert(signals[0].samples.end(), 200, 7);
    signals[1].samples.insert(signals[1].samples.end(), 50, 3);
    std::string list = onset + "\x14\x14";
    list.resize(60, '\0');
    for (std::size_t i = 0; i < 60; i += 2) {
      signals[2].samples.push_back(int32_t(uint8_t(list[i]) | uint8_t(list[i + 1]) << 8));
    }
  }
  if (!slow) signals.erase(signals.begin() + 1);
  std::string bytes = Testing::EdfBytes(2, 1.0, signals);
  return bytes.replace(192, 5, "EDF+C");
}

// The same, record i starting at `onsets[i]` seconds by its annotations.
std::string EdfPlusContinuous(const std::vector<double>& onsets, bool slow) {
  std::vector<std::string> texts;
  for (const double onset : onsets) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.9g", onset);
    texts.push_back(text);
  }
  return EdfPlusContinuous(texts, slow);
}

// Whether record `i` is one a case changes: record `first` alone, or every one from it on.
bool Changed(std::size_t i, std::size_t first, bool alone) { return i == first || (!alone && i > first); }

// A data record of an EDF+C file whose annotations start it elsewhere than after the one before
// is read where it stands, and a note tells how many do so and the first; early in the file and
// late, each record after it then off too or that one alone, whether the signals are read whole
// or from the file. A start off by less than half a sample is where the record stands.
TEST(EdfRecording, AContinuousFilesRecordsThatStartElsewhereAreTold) {
  constexpr std::size_t kRecords = 30;
  const struct {
    std::size_t first;  // record (from 0) whose start is off
    double by;          // s
    bool alone;         // only that record; otherwise every one from it on
  } cases[] = {{1, 2.5, false}, {17, 2.5, false}, {29, -0.5, true}, {1, 60, true}, {12, 0.002, false}};
  for (const bool slow : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("record " + std::to_string(c.first + 1) + " off by " + std::to_string(c.by) +
                   (slow ? ", read whole" : ", left in the file"));
      std::vector<double> onsets;
      std::size_t off = 0;
      for (std::size_t i = 0; i < kRecords; ++i) {
        onsets.push_back(100.0 + double(i) + (Changed(i, c.first, c.alone) ? c.by : 0.0));
        off += Changed(i, c.first, c.alone) ? 1 : 0;
      }
      const Recording recording =
          ReadEdfRecording(MemoryBytes(EdfPlusContinuous(onsets, slow), "c.edf"), SampleHolding::kInFiles);
      EXPECT_EQ(recording.RecordCount(), 1u);
      EXPECT_EQ(recording.RecordStartTime(0), 100.0);
      EXPECT_EQ(recording.TickCount(0), int64_t(kRecords) * 200);
      if (std::fabs(c.by) < 0.5 / 200) {
        EXPECT_THAT(recording.ReadingNotes(), testing::Not(testing::Contains(testing::HasSubstr("elsewhere"))));
        continue;
      }
      char first[160];
      std::snprintf(first, sizeof first, "data record %zu starts at %g s by its annotations, where it stands at %g s",
                    c.first + 1, onsets[c.first], 100.0 + double(c.first));
      EXPECT_THAT(recording.ReadingNotes(),
                  testing::Contains("c.edf: " + std::to_string(off) +
                                       " of its 30 data records start elsewhere than where they stand in this "
                                       "continuous (EDF+C) file, the first: " + first +
                                       "; each is read where it stands, following the one before"));
    }
  }
}

// A data record of an EDF+C file whose annotations begin with no start time that can be read
// (not a number, no sign, nothing at all) is read where it stands as well, and a note tells how
// many do so and quotes what the first begins with, every byte of it; early in the file and late,
// each record after it unreadable too or that one alone, whether the signals are read whole or
// from the file. The first record's start is the recording's: one that cannot be read is refused.
TEST(EdfRecording, AContinuousFilesRecordsWhoseStartCannotBeReadAreTold) {
  constexpr std::size_t kRecords = 30;
  const struct {
    std::size_t first;  // record (from 0) whose start cannot be read
    std::string text;   // what stands there instead
    bool alone;         // only that record; otherwise every one from it on
    std::string quoted;
  } cases[] = {{1, "+nan", false, "'+nan'"},
               {17, "+1x2", true, "'+1x2'"},
               {29, "117", true, "'117'"},
               {5, "", false, "''"},
               {12, std::string("+1\x01\0", 4), true, "'+1\\x01'"}};
  for (const bool slow : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("record " + std::to_string(c.first + 1) + " " + c.quoted +
                   (slow ? ", read whole" : ", left in the file"));
      std::vector<std::string> onsets;
      std::size_t unreadable = 0;
      for (std::size_t i = 0; i < kRecords; ++i) {
        onsets.push_back(Changed(i, c.first, c.alone) ? c.text : "+" + std::to_string(100 + i));
        unreadable += Changed(i, c.first, c.alone) ? 1 : 0;
      }
      const Recording recording =
          ReadEdfRecording(MemoryBytes(EdfPlusContinuous(onsets, slow), "c.edf"), SampleHolding::kInFiles);
      EXPECT_EQ(recording.RecordCount(), 1u);
      EXPECT_EQ(recording.RecordStartTime(0), 100.0);
      EXPECT_EQ(recording.TickCount(0), int64_t(kRecords) * 200);
      EXPECT_THAT(recording.ReadingNotes(), testing::Not(testing::Contains(testing::HasSubstr("elsewhere"))));
      EXPECT_THAT(recording.ReadingNotes(),
                  testing::Contains("c.edf: " + std::to_string(unreadable) +
                                       " of its 30 data records begin their annotations with no start time that "
                                       "can be read in this continuous (EDF+C) file, the first: data record " +
                                       std::to_string(c.first + 1) + ", with " + c.quoted +
                                       "; each is read where it stands, following the one before"));
      onsets[0] = c.text;
      EXPECT_THAT(Testing::FailureOf<RecordingError>([&] {
                    ReadEdfRecording(MemoryBytes(EdfPlusContinuous(onsets, slow), "c.edf"), SampleHolding::kInFiles);
                  }),
                  testing::HasSubstr("data record 1 does not begin its annotations with its start time"));
    }
  }
}

}  // namespace
}  // namespace PendrelHost
