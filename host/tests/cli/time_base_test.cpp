// One time base everywhere: a recording whose first record starts after the document's start
// (an EDF+ file that starts at a fraction of a second, or an hour in) is printed, selected and
// drawn in the times the host shows, the seconds from the document's start; and a start that no
// clock gives is refused as such.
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

// An EDF+ file of pulses once a second whose data records start `start` seconds in.
std::string EdfPlusStartingLate(double start = kStart) {
  PendrelHost::Testing::DigitalSignal ecg{"ECG", -32768, 32767, -32768, 32767, kRate, {}};
  PendrelHost::Testing::DigitalSignal annotations{"EDF Annotations", -1, 1, -32768, 32767, 30, {}};
  for (int record = 0; record < kRecords; ++record) {
    for (int i = 0; i < kRate; ++i) ecg.samples.push_back(i < 10 ? 1000 : 0);
    char list[60] = {};
    std::snprintf(list, sizeof list, "%+.17g\x14\x14", start + record);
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

// Without a span, the trace of a recording that starts late draws its first 10 s from where it
// starts: the trace and a mark for each pulse. Its title gives the times whole, to the decimals
// the recording's 200 Hz give.
TEST_F(TimeBase, ATraceWithoutASpanBeginsWhereTheRecordingDoes) {
  const struct {
    double start;
    const char* caption;
  } cases[] = {{0.25, "ECG, 0.25 s to 10.25 s"},
               {3600.5, "ECG, 3600.5 s to 3610.5 s"},
               {1e9, "ECG, 1000000000 s to 1000000010 s"}};
  for (const auto& [start, caption] : cases) {
    SCOPED_TRACE(start);
    WriteText(File("late.edf"), EdfPlusStartingLate(start));
    const ProcessResult result =
        RunPendrel({"analyse", File("late.edf"), "--all-normal", "--trace", File("late.svg")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = ReadText(File("late.svg"));
    EXPECT_NE(svg.find(caption), std::string::npos) << svg.substr(0, 600);
    EXPECT_EQ(Occurrences(svg, "<polyline"), 1);
    EXPECT_GE(Occurrences(svg, "class=\"mark\""), 9);
  }
}

// A data record that starts later than a century from the document's start, or as long before
// it, is a time no clock gives: refused in one line, never read with times that are no longer
// those of its samples. Within that, each sample's time is printed whole.
TEST_F(TimeBase, AStartNoClockGivesIsRefused) {
  for (const double start : {1e57, 1e16, 1e15, 3.2e9, -3.2e9}) {
    SCOPED_TRACE(start);
    WriteText(File("far.edf"), EdfPlusStartingLate(start));
    const std::vector<std::string> commands[] = {{"channel", File("far.edf"), "Ch1"},
                                                 {"analyse", File("far.edf"), "--beats", File("beats.csv")}};
    for (const std::vector<std::string>& arguments : commands) {
      const ProcessResult result = RunPendrel(arguments);
      EXPECT_EQ(result.status, 1);
      char starts[64];
      std::snprintf(starts, sizeof starts, "a record starts at %g s, a time no clock gives", start);
      EXPECT_EQ(LineCount(result.err), 1) << result.err;
      EXPECT_NE(result.err.find(File("far.edf") + ": " + starts), std::string::npos) << result.err;
      EXPECT_EQ(result.out, "");
    }
  }
  for (const double start : {3.1e9}) {
    SCOPED_TRACE(start);
    WriteText(File("far.edf"), EdfPlusStartingLate(start));
    const ProcessResult result = RunPendrel({"channel", File("far.edf"), "Ch1"});
    ASSERT_EQ(result.status, 0) << result.err;
    char first[80];
    std::snprintf(first, sizeof first, "time_s,value\n%.6f,1000\n%.6f,1000\n", start, start + 0.005);
    EXPECT_EQ(result.out.substr(0, std::string(first).size()), first);
  }
}

}  // namespace
}  // namespace CliTest
