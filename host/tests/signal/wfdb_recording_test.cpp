// WFDB records read by the host's own reader: signals as channels in physical units, the start
// from the base date and time, and a clear refusal for every record the host cannot show as it
// is (the byte layouts of the formats are checked against an independent reader in
// reference/check_wfdb_formats.py).
#include "host/recording/wfdb_recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "host/recording/wfdb_formats.h"
#include "host/tests/signal/signal_test_support.h"
#include "host/tests/signal/test_folder.h"

namespace PendrelHost {
namespace {

class WfdbRecordingTest : public Testing::TestFolder {
 protected:
  // Format 16 samples, low byte first.
  static std::string Format16(std::initializer_list<int16_t> samples) {
    std::string bytes;
    for (const int16_t sample : samples) {
      bytes += char(sample & 0xFF);
      bytes += char((sample >> 8) & 0xFF);
    }
    return bytes;
  }

  std::string FailureOf(const std::filesystem::path& path) const {
    return Testing::FailureOf<RecordingError>([&] { LoadRecordingFile(path); });
  }
};

TEST_F(WfdbRecordingTest, SignalsBecomeChannelsInPhysicalUnits) {
  // Frames (10, -4), (30, 0), (-10, 8); checksums 30 and 4.
  Write("r.dat", Format16({10, -4, 30, 0, -10, 8}));
  const auto header = Write("r.hea",
                            "r 2 250 3 08:30:15.5 02/03/2021\n"
                            "r.dat 16 20(10)/mmHg 12 0 10 30 0 Pressure\n"
                            "r.dat 16 -4 12 0 -4 4\n");
  for (const auto& path : {header, folder / "r.dat"}) {
    const Recording recording = LoadRecordingFile(path);
    EXPECT_EQ(recording.SampleRate(), 250.0);
    ASSERT_EQ(recording.ChannelCount(), 2u);
    EXPECT_EQ(recording.Channel(0).title, "Pressure");
    EXPECT_EQ(recording.Channel(0).unit, "mmHg");
    EXPECT_EQ(recording.Channel(1).title, "record r, signal 1");
    EXPECT_EQ(recording.Channel(1).unit, "mV");
    EXPECT_TRUE(recording.IsClosed(0));
    const auto values = [&](std::size_t channel) {
      const auto samples = recording.Samples(0, channel);
      return std::vector<float>(samples.begin(), samples.end());
    };
    EXPECT_EQ(values(0), (std::vector<float>{0.0f, 1.0f, -1.0f}));  // (adc - 10) / 20
    EXPECT_EQ(values(1), (std::vector<float>{1.0f, 0.0f, -2.0f}));  // adc / -4
    ASSERT_TRUE(recording.StartDateTime());
    EXPECT_EQ(*recording.StartDateTime(), 1614673815.5);  // 2021-03-02 08:30:15.5
  }
}

TEST_F(WfdbRecordingTest, RecordsTheHostCannotShowAsTheyAreAreRefusedSayingWhy) {
  Write("six.dat", Format16({1, 2, 3, 4, 5, 6}));
  Write("two.dat", Format16({1, 2}));
  struct Case {
    const char* header;
    const char* message;
  };
  const Case cases[] = {
      {"m/2 1 360 20\nsix 10\nsix 10\n", ": is a multi-segment record (2 segments)"},
      {"r 2 360\nsix.dat 16x2\nsix.dat 16\n",
       ":2: is a multi-frequency record: signal 1 has 2 samples per frame"},
      {"r 1 360\nsix.dat 16:2\n", ":2: signal 1 is skewed by 2 samples"},
      {"r 1 360\n~ 0 200 12 0 0 0 0 ECG\n",
       ": no signal is in a format the host reads: signal 1 (ECG), in format 0, which holds no samples"},
      {"r 1 360\nsix.dat 508\n", ": no signal is in a format the host reads: signal 1, in format 508 (the host "
                                  "reads formats 8, 16, 24, 32, 61, 80, 160, 212, 310 and 311)"},
      {"r 1 360\nsix.dat 16 0 12 0 0 0 0 ECG\n",
       ":2: signal 1 (ECG) has an ADC gain of 0: its amplitude is uncalibrated"},
      {"r 1 360\n- 16\n", ":2: signal 1 is read from the standard input"},
      {"r 1 50\nsix.dat 16\n", ": the sample rate 50 Hz is below the host's 100 Hz"},
      {"r 0 360\n", ": the record has no signals"},
      {"r 1 360\nmissing.dat 16\n", "missing.dat: no such file"},
      {"r 1 360 7\nsix.dat 16\n",
       ":2: the signal file six.dat holds 6 samples of each signal; the header says 7"},
      {"r 1 360 5\nsix.dat 16\n",
       ":2: the signal file six.dat is 2 bytes longer than the header's 5 samples"},
      {"r 1 360 6\nsix.dat 16+4\n",
       ":2: the signal file six.dat holds 4 samples of each signal; the header says 6"},
      {"r 1 360 6\nsix.dat 16 200 12 0 0 22\n",
       ":2: signal 1: the samples' checksum is 21, the header says 22"},
      {"r 2 360\nsix.dat 16\ntwo.dat 16\n",
       ": its signal files hold different numbers of samples (6 and 2 per signal)"},
      {"r 2 360\nsix.dat 16\nsix.dat 212\n",
       ":3: signal 2 shares six.dat with signal 1 but not its format"},
      {"r 3 360\nsix.dat 16\ntwo.dat 16\nsix.dat 16\n",
       ":4: signal 3 names six.dat again after other files"},
      {"r 1 360\nempty.dat 16\n", ": the record holds no samples"},
  };
  Write("empty.dat", "");
  for (const Case& c : cases) {
    const auto header = Write("r.hea", c.header);
    EXPECT_THAT(FailureOf(header), testing::StartsWith(header.string())) << c.header;
    EXPECT_THAT(FailureOf(header), testing::HasSubstr(c.message)) << c.header;
  }
  // The system would open the file named up to the NUL, another file than the header names.
  const auto nul = Write("r.hea", std::string("r 1 360\nsix.dat\0x 16 200 12 0 0 0 0 EC\x01G\n", 41));
  EXPECT_EQ(FailureOf(nul), nul.string() + ":2: signal 1 (EC\\x01G)'s file name 'six.dat\\x00x' holds a NUL byte, "
                                           "which no file name holds");
}

// A signal in a format the host does not read costs only itself: the others are read, and a
// note names it. Samples marked invalid are missing (NaN), whatever the signal's gain.
TEST_F(WfdbRecordingTest, SignalsTheHostCannotReadAreLeftOutAndInvalidSamplesAreMissing) {
  Write("ecg.dat", Format16({10, -32768, -32768, 30}));
  Write("abp.dat", "fLaC");
  const auto header = Write("r.hea",
                            "r 3 250 4\n"
                            "ecg.dat 16 10 12 0 10 -65496 0 ECG\n"
                            "abp.dat 508 100 16 0 0 0 0 ABP\n"
                            "abp.dat 508 100 16 0 0 0 0 PAP\n");
  const Recording recording = LoadRecordingFile(header);
  ASSERT_EQ(recording.ChannelCount(), 1u);
  EXPECT_EQ(recording.Channel(0).title, "ECG");
  const auto samples = recording.Samples(0, 0);
  EXPECT_EQ(samples[0], 1.0f);
  EXPECT_TRUE(std::isnan(samples[1]) && std::isnan(samples[2])) << samples[1] << " " << samples[2];
  EXPECT_EQ(samples[3], 3.0f);
  EXPECT_THAT(recording.ReadingNotes(),
              testing::ElementsAre(header.string() + ": left out: signal 2 (ABP), in format 508; signal 3 (PAP), "
                                                     "in format 508 (the host reads formats 8, 16, 24, 32, 61, "
                                                     "80, 160, 212, 310 and 311)",
                                   header.string() + ": 2 values marked invalid were read as missing samples "
                                                     "(gaps); the first: -32768 in signal 1 (ECG) at sample 1 "
                                                     "(0.004 s), the value format 16 keeps for an invalid sample"));
}

// A record faster than the host's limit comes down to a whole part of its rate, saying so.
TEST_F(WfdbRecordingTest, ARecordFasterThanTheHostsLimitIsDecimated) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += Format16({int16_t(i % 2 == 0 ? 1000 : -1000)});
  Write("fast.dat", bytes);
  const auto header = Write("fast.hea", "fast 1 20000 2000\nfast.dat 16 1000 16 0 1000 0 0 Field\n");
  const Recording recording = LoadRecordingFile(header);
  EXPECT_EQ(recording.SampleRate(), 10000.0);
  ASSERT_EQ(recording.TickCount(0), 1000);
  // The alternation at 10 kHz lies far above what the recording keeps.
  for (const float sample : recording.Samples(0, 0).subspan(20, 960)) ASSERT_NEAR(sample, 0.0f, 1e-3f);
  EXPECT_THAT(recording.ReadingNotes(),
              testing::ElementsAre(header.string() + ": low-pass filtered and resampled to 10000 Hz, within the "
                                                     "host's 10000 Hz: \"Field\" (20000 Hz)"));
}

// The last group of a file may be cut, but only where the samples it still holds end: two
// samples of format 310 take both of its words, where format 311 holds them in three bytes.
TEST_F(WfdbRecordingTest, ACutLastGroupHoldsOnlyTheSamplesItsBytesComplete) {
  struct Case {
    int format;
    uint64_t samples;
    uint64_t fewestBytes;
  } cases[] = {{212, 1, 2}, {212, 2, 3}, {310, 1, 2}, {310, 2, 4}, {310, 4, 6},
               {310, 5, 8}, {311, 1, 2}, {311, 2, 3}, {311, 5, 7}, {16, 3, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(WfdbFewestBytesFor(*FindWfdbFormat(c.format), c.samples), c.fewestBytes)
        << c.format << " " << c.samples;
  }
  // Two signals of one sample each: (5, -3) in format 310's two words, and cut after the first.
  const std::string whole = {0x0A, 0x00, char(0xFA), 0x07};
  for (const std::string& data : {whole, whole.substr(0, 2)}) {
    const WfdbFileOpener open = [&](const std::string& name) { return MemoryBytes(data, name); };
    const WfdbHeader header = ParseWfdbHeader("m 2 100 1\nm.dat 310 1\nm.dat 310 1\n", "m.hea");
    const std::string failure =
        Testing::FailureOf<RecordingError>([&] { ReadWfdbRecording(header, "m.hea", open); });
    if (data.size() == 4) {
      EXPECT_EQ(failure, "(no failure)");
      const Recording recording = ReadWfdbRecording(header, "m.hea", open);
      EXPECT_EQ(recording.Samples(0, 0)[0], 5.0f);
      EXPECT_EQ(recording.Samples(0, 1)[0], -3.0f);
    } else {
      EXPECT_THAT(failure, testing::HasSubstr("holds 0 samples of each signal; the header says 1"));
    }
  }
}

// Read from its files a stretch at a time, a record gives what it gives decoded whole, wherever
// it is read: from its first tick, from inside a group of samples, across either end, in every
// format, with two signals in one file and a cut last group.
TEST_F(WfdbRecordingTest, SamplesReadFromTheFilesAreThoseDecodedWhole) {
  std::string data = Format16({-32768});  // invalid in format 16
  for (int i = 0; data.size() < 1003; ++i) data += char((i * 7919 + 13) ^ (i >> 3));
  const WfdbFileOpener open = [&](const std::string& name) { return MemoryBytes(data, name); };
  const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const int format : {8, 16, 24, 32, 61, 80, 160, 212, 310, 311}) {
    const std::string signal = "m.dat " + std::to_string(format) + " 200(3) 12 0 0\n";
    const WfdbHeader header = ParseWfdbHeader("m 2 100\n" + signal + signal, "m.hea");
    const Recording whole = ReadWfdbRecording(header, "m.hea", open);
    const Recording stored = ReadWfdbRecording(header, "m.hea", open, SampleHolding::kInFiles);
    const int64_t ticks = whole.TickCount(0);
    ASSERT_EQ(stored.TickCount(0), ticks);
    ASSERT_GT(ticks, 100);
    for (std::size_t channel = 0; channel < 2; ++channel) {
      const std::span<const float> expected = whole.Samples(0, channel);
      for (const int64_t start :
           {int64_t(0), int64_t(-5), int64_t(1), int64_t(37), ticks - 3, ticks + 2}) {
        std::vector<float> values(static_cast<std::size_t>(std::min<int64_t>(ticks, 77)));
        stored.ReadSamples(0, channel, start, values);
        for (std::size_t i = 0; i < values.size(); ++i) {
          const int64_t tick = start + int64_t(i);
          const float want = tick >= 0 && tick < ticks ? expected[std::size_t(tick)] : NAN;
          ASSERT_TRUE(same(values[i], want))
              << format << " channel " << channel << " tick " << tick;
        }
      }
      const std::span<const float> all = stored.Samples(0, channel);
      ASSERT_TRUE(std::equal(all.begin(), all.end(), expected.begin(), expected.end(), same))
          << format;
    }
    if (format == 16) {
      EXPECT_TRUE(std::isnan(whole.Samples(0, 0)[0]));
    }
  }
}

// The samples of a long record that stay in its file, and the blocks its channels read of them:
// samples made up for the test, stored in format 16 or 212, `signals` to a frame. Sample i is
// invalid when i % 1009 == 5 (so in every signal, at a different frame), a number in the
// format's range otherwise.
struct StoredTestRecord {
  StoredTestRecord(int format, std::size_t signals, int64_t frames) : format(format), signals(signals) {
    const int64_t lowest = format == 212 ? -2048 : -32768;
    for (int64_t i = 0; i < frames * int64_t(signals); ++i) {
      adc.push_back(i % 1009 == 5 ? lowest : (i * 7919 + 17) % (-2 * lowest - 1) + lowest + 1);
    }
  }

  std::string Bytes() const {
    std::string bytes;
    for (std::size_t i = 0; i < adc.size(); i += format == 212 ? 2 : 1) {
      const auto a = uint32_t(adc[i]);
      if (format == 16) {
        bytes += {char(a & 0xFF), char((a >> 8) & 0xFF)};
        continue;
      }
      // Two 12-bit samples in three bytes; a lone last sample in the first two.
      const uint32_t b = i + 1 < adc.size() ? uint32_t(adc[i + 1]) : 0;
      bytes += {char(a & 0xFF), char(((a >> 8) & 0x0F) | ((b >> 4) & 0xF0))};
      if (i + 1 < adc.size()) bytes += char(b & 0xFF);
    }
    return bytes;
  }

  // With each signal's checksum, the one of signal `wrongSum` (from 0) off by one.
  std::string Header(std::size_t wrongSum = SIZE_MAX) const {
    std::string text = "r " + std::to_string(signals) + " 1000 " + std::to_string(adc.size() / signals) + "\n";
    for (std::size_t signal = 0; signal < signals; ++signal) {
      uint64_t sum = signal == wrongSum ? 1 : 0;
      for (std::size_t i = signal; i < adc.size(); i += signals) sum += uint64_t(adc[i]);
      text += "r.dat " + std::to_string(format) + " 200(12)/mV 12 0 0 " +
              std::to_string(int16_t(uint16_t(sum & 0xFFFF))) + "\n";
    }
    return text;
  }

  // The value a channel gives at `tick`: NaN outside the record and where a sample is invalid.
  float Value(std::size_t signal, int64_t tick) const {
    if (tick < 0 || tick >= int64_t(adc.size() / signals)) return NAN;
    const int64_t sample = adc[std::size_t(tick) * signals + signal];
    return sample == (format == 212 ? -2048 : -32768) ? NAN : float(double(sample - 12) / 200.0);
  }

  int format;
  std::size_t signals;
  std::vector<int64_t> adc;  // interleaved, frame after frame
};

// Read from its file as a channel reads it, a block at a time, a record gives its samples at
// every seam: its first and last samples, the seams of the blocks the channels ask for and of
// the stretches the reader decodes at a time (32768 samples of the file), in records of one
// sample and of many, of one, two and three signals to a file, the first signal of three read
// alone. The checksums of every signal of a long file are checked when it is opened.
TEST_F(WfdbRecordingTest, BlocksReadFromTheFilesHoldTheRecordsSamplesAtEverySeam) {
  struct Case {
    int format;
    std::size_t signals;
    int64_t frames;
    std::size_t channelsRead;
  } cases[] = {{212, 1, 1, 1},       {16, 1, 1, 1},       {212, 3, 1, 3},       {16, 2, 1, 2},
               {212, 1, 100'001, 1}, {16, 1, 100'001, 1}, {212, 2, 70'001, 2},  {212, 3, 70'001, 1},
               {16, 3, 100'001, 3}};
  const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const Case& c : cases) {
    const StoredTestRecord record(c.format, c.signals, c.frames);
    Write("r.dat", record.Bytes());
    const Recording recording = LoadRecordingFile(Write("r.hea", record.Header()));
    ASSERT_EQ(recording.TickCount(0), c.frames);
    const int64_t stretch = 32768 / int64_t(c.signals);
    for (std::size_t channel = 0; channel < c.channelsRead; ++channel) {
      for (const int64_t start : std::initializer_list<int64_t>{0, 1, 16383, 16384, stretch - 1, stretch,
                                                                3 * 16384 - 2, c.frames / 2, c.frames - 1}) {
        if (start >= c.frames) continue;
        for (const std::size_t count : {std::size_t(1), std::size_t(3), std::size_t(16384), std::size_t(40'000)}) {
          std::vector<float> values(count);
          recording.ReadSamples(0, channel, start, values);
          for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(same(values[i], record.Value(channel, start + int64_t(i))))
                << c.format << "/" << c.signals << "/" << c.frames << " channel " << channel
                << " from " << start << " tick " << start + int64_t(i);
          }
        }
      }
    }
    if (c.frames > 1) {
      const auto damaged = Write("r.hea", record.Header(c.signals - 1));
      EXPECT_THAT(FailureOf(damaged), testing::HasSubstr("signal " + std::to_string(c.signals) +
                                                         ": the samples' checksum is "));
    }
  }
}

// Samples marked invalid are gaps, and a note tells once how many there are and where the first
// stands: its value, its signal, its sample from 0 and its time. In formats 16, 24, 32 and 212
// (each marking its lowest value), one signal
// to a file and three, long records and short, the first at the record's start or far on (in
// format 212, whose packed bytes are summed as they lie, beyond the first 65536 groups), in the
// first signal of a frame or the last, the first or second sample of a group; with checksums or without, whether the samples stay in the
// file or are read whole. A record without any, or in a format that marks none (8), has no such
// note. Of two files, the earliest is told, whichever file holds it.
TEST_F(WfdbRecordingTest, SamplesMarkedInvalidAreCountedOnceWithTheFirst) {
  const struct {
    int format;
    std::size_t signals;
    int64_t frames;
    std::vector<std::size_t> invalid;  // places among the file's interleaved samples
    std::string first;                 // where the first stands
  } cases[] = {
      {16, 1, 10, {0}, "-32768 in signal 1 at sample 0 (0 s), the value format 16"},
      {16, 1, 100'001, {99'999, 70'000, 100'000}, "-32768 in signal 1 at sample 70000 (70 s), the value format 16"},
      {212, 3, 70'001, {150'000, 5, 1'014}, "-2048 in signal 3 at sample 1 (0.001 s), the value format 212"},
      {212, 2, 40'001, {80'001}, "-2048 in signal 2 at sample 40000 (40 s), the value format 212"},
      {212, 1, 10, {0}, "-2048 in signal 1 at sample 0 (0 s), the value format 212"},
      {212, 1, 300'001, {280'001, 200'001, 200'002}, "-2048 in signal 1 at sample 200001 (200.001 s), the value format 212"},
      {212, 2, 100'001, {199'999, 150'001}, "-2048 in signal 2 at sample 75000 (75 s), the value format 212"},
      {24, 1, 10, {9, 4}, "-8388608 in signal 1 at sample 4 (0.004 s), the value format 24"},
      {32, 2, 10, {19}, "-2147483648 in signal 2 at sample 9 (0.009 s), the value format 32"},
      {16, 2, 3, {}, ""},
      {8, 1, 10, {}, ""},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> adc;
    for (std::size_t i = 0; i < std::size_t(c.frames) * c.signals; ++i) adc.push_back(int64_t(i % 100) - 50);
    const int64_t lowest = c.format == 212 ? -2048 : c.format == 24 ? -8388608 : c.format == 32 ? INT32_MIN : -32768;
    for (const std::size_t at : c.invalid) adc[at] = lowest;
    std::string bytes;
    for (std::size_t i = 0; i < adc.size(); i += c.format == 212 ? 2 : 1) {
      const auto a = uint32_t(adc[i]);
      if (c.format == 8) {  // differences, from the initial value, the first sample
        bytes += char(i == 0 ? 0 : adc[i] - adc[i - 1]);
      } else if (c.format != 212) {  // 16, 24 or 32 bits, low byte first
        for (int shift = 0; shift < c.format; shift += 8) bytes += char((a >> shift) & 0xFF);
      } else {
        const uint32_t b = i + 1 < adc.size() ? uint32_t(adc[i + 1]) : 0;
        bytes += {char(a & 0xFF), char(((a >> 8) & 0x0F) | ((b >> 4) & 0xF0)), char(b & 0xFF)};
      }
    }
    const WfdbFileOpener open = [&](const std::string& name) { return MemoryBytes(bytes, name); };
    for (const bool checksums : {false, true}) {
      std::string text = "r " + std::to_string(c.signals) + " 1000 " + std::to_string(c.frames) + "\n";
      for (std::size_t signal = 0; signal < c.signals; ++signal) {
        uint64_t sum = 0;
        for (std::size_t i = signal; i < adc.size(); i += c.signals) sum += uint64_t(adc[i]);
        text += "r.dat " + std::to_string(c.format) + " 200 12 0 " + std::to_string(adc[signal]) +
                (checksums ? " " + std::to_string(int16_t(uint16_t(sum & 0xFFFF))) : "") + "\n";
      }
      for (const SampleHolding holding : {SampleHolding::kInMemory, SampleHolding::kInFiles}) {
        SCOPED_TRACE(text + (holding == SampleHolding::kInFiles ? "left in the file" : "read whole"));
        const Recording recording = ReadWfdbRecording(ParseWfdbHeader(text, "r.hea"), "r.hea", open, holding);
        if (c.invalid.empty()) {
          EXPECT_THAT(recording.ReadingNotes(), testing::IsEmpty());
          continue;
        }
        const std::size_t first = *std::ranges::min_element(c.invalid);
        EXPECT_TRUE(std::isnan(recording.Samples(0, first % c.signals)[first / c.signals]));
        EXPECT_THAT(recording.ReadingNotes(),
                    testing::ElementsAre(
                        "r.hea: " +
                        (c.invalid.size() == 1
                             ? "1 value marked invalid was read as a missing sample (a gap): "
                             : std::to_string(c.invalid.size()) +
                                   " values marked invalid were read as missing samples (gaps); the first: ") +
                        c.first + " keeps for an invalid sample"));
      }
    }
  }
  Write("a.dat", Format16({1, 2, 3, -32768, 5}));
  Write("b.dat", Format16({1, -32768, 3, 4, -32768}));
  const auto two = Write("ab.hea", "ab 2 360 5\na.dat 16 200 12 0 1 -32757 0 I\nb.dat 16 200 12 0 1 8 0 II\n");
  EXPECT_THAT(LoadRecordingFile(two).ReadingNotes(),
              testing::ElementsAre(two.string() +
                                   ": 3 values marked invalid were read as missing samples (gaps); the first: -32768 "
                                   "in signal 2 (II) at sample 1 (0.003 s), the value format 16 keeps for an "
                                   "invalid sample"));
}

// An invalid sample a million seconds into a record is told at its time in plain seconds, to
// the decimals of the record's rate, never with an exponent: a sparse file of 10^8 samples at
// 100 Hz, its one invalid sample 50 from the end.
TEST_F(WfdbRecordingTest, AnInvalidSampleAMillionSecondsInIsToldInPlainSeconds) {
  constexpr uint64_t kFrames = 100'000'100;
  const auto data = folder / "far.dat";
  { std::ofstream(data, std::ios::binary); }
  std::filesystem::resize_file(data, kFrames * 2);
  {
    std::fstream file(data, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(std::streamoff((kFrames - 50) * 2));
    file.write(Format16({-32768}).data(), 2);
  }
  const auto header =
      Write("far.hea", "far 1 100 " + std::to_string(kFrames) + "\nfar.dat 16 200 12 0 0 -32768 0 ECG\n");
  EXPECT_THAT(LoadRecordingFile(header).ReadingNotes(),
              testing::ElementsAre(header.string() +
                                   ": 1 value marked invalid was read as a missing sample (a gap): -32768 in "
                                   "signal 1 (ECG) at sample 100000050 (1000000.5 s), the value format 16 "
                                   "keeps for an invalid sample"));
}

TEST_F(WfdbRecordingTest, ASignalFileCutShortAfterLoadingReadsAsMissingPastItsEnd) {
  Write("r.dat", Format16({1, 2, 3, 4, 5, 6}));
  const Recording recording =
      LoadRecordingFile(Write("r.hea", "r 1 100 6\nr.dat 16 1 12 0 1 21\n"));
  std::filesystem::resize_file(folder / "r.dat", 6);
  std::vector<float> values(6);
  recording.ReadSamples(0, 0, 0, values);
  EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + 3), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(
      std::ranges::all_of(values.begin() + 3, values.end(), [](float v) { return std::isnan(v); }));
}

TEST_F(WfdbRecordingTest, ReadsFromMemoryForFuzzing) {
  const std::string data = Format16({100, -100});
  const WfdbFileOpener open = [&](const std::string& name) {
    if (name != "m.dat") throw RecordingError(name + ": no such file");
    return MemoryBytes(data, name);
  };
  const WfdbHeader header = ParseWfdbHeader("m 1 100 2\nm.dat 16 100 12 0 0 0\n", "m.hea");
  const Recording recording = ReadWfdbRecording(header, "m.hea", open);
  EXPECT_EQ(recording.Samples(0, 0)[0], 1.0f);
  EXPECT_EQ(recording.Samples(0, 0)[1], -1.0f);
}

}  // namespace
}  // namespace PendrelHost
