// One time base everywhere: a recording whose first record starts after the document's start
// (an EDF+ file that starts at a fraction of a second) is printed, selected and drawn in the
// times the host shows, the seconds from the document's start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"
#include "host/tests/signal/edf_test_file.h"

namespace CliTest {
namespace {

constexpr int kRate = 200;
constexpr int kRecords = 30;     // of 1 s
constexpr double kStart = 0.25;  // s after the document's start

// An EDF+ file of pulses once a second whose data records start kStart seconds in.
std::string EdfPlusStartingLate() {
  PendrelHost::Testing::DigitalSignal ecg{"ECG", -32768, 32767, -32768, 32767, kRate, {}};
  PendrelHost::Testing::DigitalSignal annotations{"EDF Annotations", -1, 1, -32768, 32767, 30, {}};
  for (int record = 0; record < kRecords; ++record) {
    for (int i = 0; i < kRate; ++i) ecg.samples.push_back(i < 10 ? 1000 : 0);
    char list[60] = {};
    std::snprintf(list, sizeof list, "+%g\x14\x14", kStart + record);
    for (int i = 0; i < 60; i += 2) {
      annotations.samples.push_back(int32_t(uint8_t(list[i]) | uint8_t(list[i + 1]) << 8));
    }
  }
  std::string bytes = PendrelHost::Testing::EdfBytes(2, 1.0, {ecg, annotations});
  return bytes.replace(192, 5, "EDF+C");
}

class TimeBase : public InTempFolder {};

TEST_F(TimeBase, ARecordStartingLateIsPrintedSelectedAndDrawnInTheDocumentsTime) {
  WriteText(File("late.edf"), EdfPlusStartingLate());
  const ProcessResult all = RunPendrel({"channel", File("late.edf"), "--to", "0.26", "Ch1"});
  EXPECT_EQ(all.out, "time_s,value\n0.250000,1000\n0.255000,1000\n") << all.err;
  const ProcessResult part = RunPendrel({"channel", File("late.edf"), "--from", "5", "--to", "5.02", "Ch1"});
  EXPECT_EQ(part.out, "time_s,value\n5.000000,0\n5.005000,0\n5.010000,0\n5.015000,0\n") << part.err;

  const ProcessResult analysed =
      RunPendrel({"analyse", File("late.edf"), "--from", "5", "--to", "15", "--all-normal", "--csv",
                  "--trace", File("late.svg")});
  ASSERT_EQ(analysed.status, 0) << analysed.err;
  const auto measurements = ParseMeasurementCsv(analysed.out);
  EXPECT_EQ(Value(measurements, "Analysis Start"), 5.0);
  EXPECT_EQ(Value(measurements, "Analysis End"), 15.0);
  EXPECT_NE(ReadText(File("late.svg")).find("ECG, 5 s to 15 s"), std::string::npos);

  const ProcessResult outside = RunPendrel({"analyse", File("late.edf"), "--from", "40"});
  EXPECT_EQ(outside.err,
            "pendrel analyse: the selection lies outside the recording, whose first record runs "
            "from 0.25 s to 30.25 s\n");
}

}  // namespace
}  // namespace CliTest
