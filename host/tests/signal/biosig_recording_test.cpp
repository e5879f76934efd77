// GDF files, read through libbiosig once the host's checks let them pass; and what a file that
// cannot be read says.
#include "host/recording/biosig_recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "host/recording/biosig_file_check.h"
#include "host/recording/csv_recording.h"
#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "host/tests/signal/edf_test_file.h"
#include "host/tests/signal/signal_test_support.h"
#include "host/tests/signal/test_folder.h"

namespace PendrelHost {
namespace {

// The fixture's folder member, used for every file these tests write, comes from
// Testing::TestFolder.
class BiosigRecordingTest : public Testing::TestFolder {
 protected:
  // Loads the file by path and returns the message of the RecordingError that the load throws.
  // This is how the tests expect a load to fail.
  std::string FailureOf(const std::filesystem::path& path) {
    return Testing::FailureOf<RecordingError>([&] { LoadRecordingFile(path); });
  }
};

TEST_F(BiosigRecordingTest, ReadsGdfFilesOfBothHeaderLayouts) {
  std::vector<double> ramp;
  // A ramp from -1.0 in steps of 0.005. Sample 399 is -1.0 + 399 * 0.005 = 0.995, well inside the
  // ±5.0 range given for each channel.
  for (int i = 0; i < 400; ++i) ramp.push_back(-1.0 + i * 0.005);
  // Both versions are written to the same path, so the second write replaces the first file.
  for (const char* version : {"GDF 1.25", "GDF 2.20"}) {
    const auto path = folder / "ramp.gdf";
    Testing::WriteGdf(path, version, 200,
                      {{"ECG", "mV", -5.0, 5.0, ramp}, {"Resp", "", -5.0, 5.0, ramp}});
    const Recording recording = LoadRecordingFile(path);
    EXPECT_EQ(recording.SampleRate(), 200.0) << version;
    ASSERT_EQ(recording.ChannelCount(), 2u) << version;
    EXPECT_EQ(recording.Channel(0).title, "ECG") << version;
    // 400 samples at 200 Hz make two seconds of signal.
    ASSERT_EQ(recording.TickCount(0), 400) << version;
    // Every 37th sample is checked: ticks 0, 37, …, 370, eleven in all. The 1e-3 tolerance leaves
    // room for the values being stored as digital steps across the ±5.0 range.
    for (int i = 0; i < 400; i += 37)
      ASSERT_NEAR(recording.Samples(0, 1)[i], ramp[i], 1e-3) << version;
  }
}

// Headers that do not hold together never reach the library: GDF headers of a recording of
// three one-second records of 200 samples, changed field by field.
TEST_F(BiosigRecordingTest, HeadersThatDoNotHoldTogetherAreRefusedBeforeTheLibraryReadsThem) {
  // 600 zero samples at 200 Hz are the three one-second records the header describes.
  const std::vector<Testing::EdfChannel> channels = {
      {"ECG", "mV", -5.0, 5.0, std::vector<double>(600, 0.0)}};
  Testing::WriteGdf(folder / "good.gdf", "GDF 2.20", 200, channels);
  Testing::WriteGdf(folder / "old.gdf", "GDF 1.25", 200, channels);
  const std::string gdf = Contents(folder / "good.gdf"), oldGdf = Contents(folder / "old.gdf");
  // Takes the bytes by value, so each case patches its own copy of an unchanged file. The replace
  // overwrites text.size() bytes and leaves the length alone.
  const auto patched = [](std::string bytes, std::size_t offset, std::string_view text) {
    return bytes.replace(offset, text.size(), text);
  };
  // Overwrites the good 2.20 header at offset with the raw object bytes of value. The value's type
  // therefore fixes how many bytes change: 8 for int64_t, 2 for uint16_t, 4 for uint32_t.
  const auto binary = [&](std::size_t offset, auto value) {
    return patched(gdf, offset,
                   std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
  };
  struct Case {
    std::string bytes;
    const char* message;
  };
  // The library lays out versions above 1.90 as version 2, and reads an event table's count
  // without asking whether the file holds it.
  const std::string eventsHeader = {1, char(0xE8), 3, 0, 0, 0, 0x48, 0x43};  // mode 1, 1000 events
  // An event table that the file holds in full; the last accepted file appends it.
  const std::string oneEvent = {1, 1, 0, 0, 0, 0, 0x48, 0x43, 100, 0, 0, 0, 1, 0};
  const Case cases[] = {
      {binary(236, int64_t(1) << 40), "the header claims 1099511627776 data records of 400 bytes"},
      {binary(236, int64_t(0)), "the header names no data records"},
      {binary(252, uint16_t(0)), "the header names no signals"},
      {binary(252, uint16_t(300)), "the header's size 512 does not fit its 300 signals"},
      {binary(184, uint16_t(9)),
       "the header's size 2304 does not fit its 1 signals and the file's 1712 bytes"},
      {binary(256 + 120, 1e9), "signal 1's digital minimum is not below its maximum"},
      {binary(256 + 216, uint32_t(0)), "signal 1 has no samples per data record"},
      {binary(256 + 220, uint32_t(18)),
       "signal 1 has sample type 18, which the host does not read"},
      // The library would read these as Alpha trace files, and crash.
      {patched(gdf, 256 + 10, "ALPHA-TRACE-MEDICAL"),
       "it carries the mark of another format, ALPHA-TRACE-MEDICAL"},
      {patched(gdf, 1000, "ALPHA-TRACE-MEDICAL"),
       "it carries the mark of another format, ALPHA-TRACE-MEDICAL"},
      {patched(gdf, 0, "GDF 2.x "), "its GDF version 'GDF 2.x ' is not a version number the host reads"},
      {patched(gdf, 0, "GDF 2   "), "its GDF version 'GDF 2   ' is not a version number the host reads"},
      {patched(gdf, 0, "GDF 1e10"), "its GDF version 'GDF 1e10' is not a version number the host reads"},
      {patched(oldGdf, 0, "GDF 1.95"), "the header's size"},
      {gdf + eventsHeader, "its event table claims 1000 events, but the file holds 0"},
      {gdf + eventsHeader.substr(0, 3), "the file ends inside its event table's header"},
      {gdf + std::string(1, 2) + eventsHeader.substr(1), "its event table is of mode 2"},
      {patched(gdf, 0, "0       "), "it is not an EDF, BDF or GDF file"},
  };
  // Each case is checked from memory under the name "bad", without reaching the library.
  // StartsWith lets a message go on past the expected text, as in the "GDF 1.95" case.
  for (const Case& c : cases) {
    const std::unique_ptr<ByteSource> bytes = MemoryBytes(c.bytes, "bad");
    EXPECT_THAT(
        Testing::FailureOf<RecordingError>([&] { CheckBiosigFile(*bytes); }),
        testing::StartsWith(std::string("bad: cannot be read as a recording: ") + c.message));
  }
  // "GDF 1.95" written over the 2.20 file is accepted, because its layout matches a version above
  // 1.90. Written over the 1.25 file, it fails the header-size check among the cases above.
  for (const std::string& bytes : {gdf, oldGdf, patched(gdf, 0, "GDF 1.95"), gdf + oneEvent})
    EXPECT_NO_THROW(CheckBiosigFile(*MemoryBytes(bytes, "good")));
}

TEST_F(BiosigRecordingTest, FilesThatCannotBeReadSayWhichAndWhy) {
  // Plain text behind an .edf name.
  std::ofstream(folder / "garbage.edf") << "this is no recording at all, just some text that runs on for a while";
  // The temporary stream creates an empty file and closes it at the end of the statement.
  std::ofstream(folder / "empty.gdf");
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  const Case cases[] = {
      {folder / "missing.edf", (folder / "missing.edf").string() + ": no such file"},
      {folder, folder.string() + ": is a folder, not a file"},
      {"/dev/zero", "/dev/zero: is not a regular file"},  // it would be read forever
      {folder / "garbage.edf", (folder / "garbage.edf").string() + ": cannot be read as a recording: "},
      {folder / "empty.gdf", (folder / "empty.gdf").string() + ": cannot be read as a recording: "},
  };
  for (const Case& c : cases) {
    const std::string failure = FailureOf(c.path);
    // Only the prefix is compared, since each reason after "cannot be read as a recording: " is
    // left open. The full failure is printed when the prefix does not match.
    EXPECT_EQ(failure.substr(0, c.message.size()), c.message) << failure;
  }
}

}  // namespace
}  // namespace PendrelHost
