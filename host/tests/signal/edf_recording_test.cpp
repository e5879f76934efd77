// EDF and BDF files read by the host's own reader: channels in physical units, the start, signals
// at rates of their own, and a clear refusal for every header that does not hold together (every
// sample of EDF, EDF+ and BDF files of many layouts is checked against an independent reader in
// reference/check_edf_bdf_gdf_files.py).
#include "host/recording/edf_recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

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
    const std::unique_ptr<ByteSource> bytes = MemoryBytes(c.bytes, "bad");
    EXPECT_THAT(Testing::FailureOf<RecordingError>([&] { ReadEdfRecording(*bytes); }),
                testing::StartsWith(std::string("bad: cannot be read as a recording: ") + c.message));
  }
  EXPECT_EQ(ReadEdfRecording(*MemoryBytes(edf, "good")).TickCount(0), 600);
}

}  // namespace
}  // namespace PendrelHost
