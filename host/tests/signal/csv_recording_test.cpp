// CSV recordings: channels with titles and units, the rate from the times, and clear refusals.
#include "host/recording/csv_recording.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/recording/byte_source.h"
#include "host/recording/recording_error.h"
#include "host/tests/signal/signal_test_support.h"
#include "host/tests/signal/test_folder.h"

namespace PendrelHost {
namespace {

TEST(CsvRecording, ReadsChannelsTitlesUnitsRateAndStart) {
  const Recording recording = ParseCsvRecording(
      "time_s,MLII_mV,Resp,Pressure_mmHg,My_Title\r\n"
      "10.000,1,2,3,4\r\n"
      "\r\n"
      "10.005,5,6,7,8\r\n"
      "10.010,-1e-3,+2,.5,9\r\n",
      "test.csv");
  EXPECT_EQ(recording.SampleRate(), 200.0);
  ASSERT_EQ(recording.ChannelCount(), 4u);
  EXPECT_EQ(recording.Channel(0).title, "MLII");
  EXPECT_EQ(recording.Channel(0).unit, "mV");
  EXPECT_EQ(recording.Channel(1).title, "Resp");
  EXPECT_EQ(recording.Channel(1).unit, "");
  EXPECT_EQ(recording.Channel(2).unit, "mmHg");
  EXPECT_EQ(recording.Channel(3).title, "My_Title");
  EXPECT_EQ(recording.RecordStartTime(0), 10.0);
  EXPECT_TRUE(recording.IsClosed(0));
  EXPECT_EQ(std::vector<float>(recording.Samples(0, 2).begin(), recording.Samples(0, 2).end()),
            (std::vector<float>{3, 7, 0.5}));
}

TEST(CsvRecording, RefusesMalformedTextNamingTheFileLineAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "bad.csv: the file is empty"},
      {"time,a\n0,1\n0.01,2\n", "bad.csv:1: the first column must be time_s, not 'time'"},
      {"time_s;a\n0;1\n0,01;2\n", "bad.csv:1: the columns are separated by ';': commas separate"},
      {"time_s\ta\n0\t1\n0.01\t2\n", "bad.csv:1: the columns are separated by tabs: commas"},
      {"0,1\n0.01,2\n", "bad.csv:1: the first column must be time_s, not '0': the first line"},
      {"time_s\n0\n0.01\n", "bad.csv:1: there is no channel column after time_s"},
      {"time_s,a\n0,1\n0.01\n", "bad.csv:3: expected 2 values, found 1"},
      {"time_s,a\n0,1\n0.01,x\n", "bad.csv:3: 'x' in column a is not a number"},
      {"time_s,a\n0,1\n0.01,a\x01" "b\n", "bad.csv:3: 'a\\x01b' in column a is not a number"},
      {"time_s,a\r0,1\r0.01,2\r", "bad.csv:1: a carriage return (CR) stands within the line: lines end"},
      {"time_s,a\n0,1\r0.01,2\r", "bad.csv:2: a carriage return (CR) stands within the line: lines end"},
      {"time_s,a\n0,1\n0.01,2\r0.02,3\n", "bad.csv:3: a carriage return (CR) stands within the line"},
      {"time_s,a\n0,1\n", "bad.csv: at least two rows of samples are needed to know the sample rate"},
      {"time_s,a\n0,1\n0,2\n", "bad.csv:3: the times do not increase: 0 s follows 0 s"},
      // Times a person reads carry no exponent, however far on, and every digit written.
      {"time_s,a\n1234567.5,1\n1234567.25,2\n",
       "bad.csv:3: the times do not increase: 1234567.25 s follows 1234567.5 s"},
      {"time_s,a\n0,1\nnan,2\n", "bad.csv:3: 'nan' in column time_s is not a time"},
      {"time_s,a\n0,1\n0.001,2\n0.002,3\n0.010,4\n0.011,5\n",
       "bad.csv:5: the time step changes here from 0.001 s to 0.008 s"},
      {"time_s,a\n0,1\n0.1,2\n", "bad.csv: the sample rate 10 Hz is below the host's 100 Hz"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(Testing::FailureOf<RecordingError>([&] { ParseCsvRecording(c.text, "bad.csv"); }),
                testing::HasSubstr(c.message))
        << c.text;
  }
  // A NUL byte in a cell is quoted as the other control bytes are: the message goes on past it.
  const std::string nul("time_s,a\n0,1\n0.01,2\0" "3\n", 22);
  EXPECT_THAT(Testing::FailureOf<RecordingError>([&] { ParseCsvRecording(nul, "bad.csv"); }),
              testing::HasSubstr("bad.csv:3: '2\\x003' in column a is not a number"));
}

// A line of names wider than any recording is refused when it is counted, before a column is
// kept; the widest recording is read.
TEST(CsvRecording, RefusesAHeaderOfMoreColumnsThanARecordingHolds) {
  const auto repeated = [](const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
  };
  const std::size_t widest = Recording::kMaxChannels;
  const std::string rows = "0" + repeated(",1", widest) + "\n0.01" + repeated(",2", widest) + "\n";
  EXPECT_EQ(ParseCsvRecording("time_s" + repeated(",a", widest) + "\n" + rows, "wide.csv").ChannelCount(), widest);
  EXPECT_THAT(Testing::FailureOf<RecordingError>(
                  [&] { ParseCsvRecording("time_s" + repeated(",a", widest + 1) + "\n" + rows, "wider.csv"); }),
              testing::HasSubstr("wider.csv:1: the first line names 65538 columns, more than the time and the "
                                 "65536 channels a recording can hold"));
}

// Rows at 1 kHz whose times leave their grid at one row: the line named is that row's, with
// the step before it and the step there (or, for one time alone off the grid, the grid).
TEST(CsvRecording, WhereTheTimeStepChangesIsToldWithBothSteps) {
  const std::string oneRate = ": the rows of a recording follow one sample rate, without pauses";
  struct Case {
    const char* what;
    double (*time)(int row);  // in s
    std::string message;
  };
  const Case cases[] = {
      {"a pause of 2 s", [](int row) { return row / 1000.0 + (row >= 5000 ? 2.0 : 0.0); },
       "steps.csv:5002: the time step changes here from 0.001 s to 2.001 s" + oneRate},
      {"half the rate", [](int row) { return row < 3000 ? row / 1000.0 : 3.0 + (row - 3000) / 500.0; },
       "steps.csv:3003: the time step changes here from 0.001 s to 0.002 s" + oneRate},
      {"twice the rate", [](int row) { return row < 20 ? row / 1000.0 : 0.02 + (row - 20) / 2000.0; },
       "steps.csv:23: the time step changes here from 0.001 s to 0.0005 s" + oneRate},
      {"one time off", [](int row) { return row / 1000.0 + (row == 4000 ? 0.0007 : 0.0); },
       "steps.csv:4002: the time 4.0007 s is off the sample grid of 1000 Hz (expected 4 s)"},
      {"the last time off", [](int row) { return row / 1000.0 + (row == 5999 ? 0.0007 : 0.0); },
       "steps.csv:6001: the time 5.9997 s is off the sample grid of 1000 Hz (expected 5.999 s)"},
      {"a time off a million seconds on", [](int row) { return 1e6 + row / 1000.0 + (row == 4000 ? 0.0007 : 0.0); },
       "steps.csv:4002: the time 1000004.0007 s is off the sample grid of 1000 Hz (expected 1000004 s)"},
  };
  for (const Case& c : cases) {
    std::string text = "time_s,ECG_mV\n";
    for (int row = 0; row < 6000; ++row) text += std::to_string(c.time(row)) + ",0.5\n";
    EXPECT_EQ(Testing::FailureOf<RecordingError>([&] { ParseCsvRecording(text, "steps.csv"); }),
              c.message)
        << c.what;
  }
}

// A value that no sample can be, alone or in a run, at the start or further on: a missing sample
// (a gap), as `nan` is, told once with how many (`nan` among them) and where the first one stands. The limit is
// that of the column's unit; a value within it stays as it is.
TEST(CsvRecording, ValuesNoSignalHoldsAreGapsToldOnce) {
  struct Case {
    const char* column;
    std::vector<const char*> values;
    const char* why;
  };
  const Case cases[] = {
      {"ECG_mV", {"inf"}, "which is not a finite number"},
      {"ECG_mV", {"-inf"}, "which is not a finite number"},
      {"ECG_mV", {"1e39"}, "which is beyond the \u00B11e+06 mV that a sample in mV can reach"},
      {"ECG_mV", {"1e15"}, "which is beyond the \u00B11e+06 mV that a sample in mV can reach"},
      {"ECG_V", {"-2000"}, "which is beyond the \u00B11000 V that a sample in V can reach"},
      {"ECG", {"1e15"}, "which is beyond the \u00B11e+09 that a sample without a unit can reach"},
      {"ECG_mV", {"1e400", "-1e400"}, "which is beyond the \u00B11e+06 mV that a sample in mV can reach"},
      {"ECG_mV", {"inf", "+INF", "1e300", "Infinity"}, "which is not a finite number"},
  };
  for (const std::size_t first : {std::size_t(0), std::size_t(57)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.column) + " " + c.values.front() + " from row " + std::to_string(first));
      std::string text = std::string("time_s,") + c.column + "\n";
      for (std::size_t row = 0; row < 100; ++row) {
        const bool gap = row >= first && row < first + c.values.size();
        text += std::to_string(row / 100.0) + "," +
                (gap ? c.values[row - first] : row == 99 ? "999" : row == 98 ? "nan" : "0.5") + "\n";
      }
      const Recording recording = ParseCsvRecording(text, "gaps.csv");
      const std::span<const float> samples = recording.Samples(0, 0);
      for (std::size_t row = 0; row < 98; ++row) {
        const bool gap = row >= first && row < first + c.values.size();
        ASSERT_EQ(std::isnan(samples[row]), gap) << row;
        ASSERT_TRUE(gap || samples[row] == 0.5f) << row;
      }
      EXPECT_TRUE(std::isnan(samples[98]));
      EXPECT_EQ(samples[99], 999.0f);
      const std::string where = "'" + std::string(c.values.front()) + "' in column " + c.column +
                                " at line " + std::to_string(first + 2) + " (" +
                                (first == 0 ? "0" : "0.57") + " s), " + c.why;
      // The `nan` further on is counted with them.
      EXPECT_THAT(recording.ReadingNotes(),
                  testing::ElementsAre("gaps.csv: " + std::to_string(c.values.size() + 1) +
                                       " values no signal holds were read as missing samples (gaps); the first: " +
                                       where));
    }
  }
}

// `nan` and an empty cell (as the host's own CSV writes a value it has not) are missing samples,
// counted with every other in the one note: in the first row or further on, in any column, with
// blanks around them or none, whether the samples are kept or read from the file when asked for.
TEST(CsvRecording, NotANumberAndEmptyCellsAreMissingSamplesAndCounted) {
  const struct {
    const char* text;
    std::vector<std::vector<bool>> missing;  // per channel, per row
    const char* note;
  } cases[] = {
      {"time_s,a\n0,nan\n0.01,2\n0.02,NaN\n", {{true, false, true}},
       "2 values no signal holds were read as missing samples (gaps); the first: 'nan' in column a at line 2 (0 s), "
       "which is not a finite number"},
      {"time_s,a\n0,1\n0.01,\n0.02,3\n", {{false, true, false}},
       "1 value no signal holds was read as a missing sample (a gap): an empty cell in column a at line 3 (0.01 s)"},
      {"time_s,a\n2000000,1\n2000000.01,\n2000000.02,3\n", {{false, true, false}},
       "1 value no signal holds was read as a missing sample (a gap): an empty cell in column a at line 3 "
       "(2000000.01 s)"},
      {"time_s,a,b\n0,,1\n0.01, ,2\n0.02,3,\t\n0.03,4,4\r\n0.04,,\r\n", {{true, true, false, false, true}, {false, false, true, false, true}},
       "5 values no signal holds were read as missing samples (gaps); the first: an empty cell in column a at line 2 (0 s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (const SampleHolding holding : {SampleHolding::kInMemory, SampleHolding::kInFiles}) {
      const Recording recording = ReadCsvRecording(MemoryBytes(c.text, "gaps.csv"), holding);
      for (std::size_t channel = 0; channel < c.missing.size(); ++channel) {
        const std::span<const float> samples = recording.Samples(0, channel);
        ASSERT_EQ(samples.size(), c.missing[channel].size());
        for (std::size_t row = 0; row < samples.size(); ++row) {
          EXPECT_EQ(std::isnan(samples[row]), c.missing[channel][row]) << channel << " " << row;
          EXPECT_TRUE(std::isnan(samples[row]) || samples[row] == float(row + 1)) << channel << " " << row;
        }
      }
      EXPECT_THAT(recording.ReadingNotes(), testing::ElementsAre(std::string("gaps.csv: ") + c.note));
    }
  }
}

// A file several times larger than the blocks it is read in: rows cross the blocks' edges,
// and a time off the grid is found again by its line after the whole file was read.
TEST(CsvRecording, ReadsRowsAcrossTheBlocksOfALargeFile) {
  std::string text = "time_s,ECG_mV,Resp\n";
  constexpr int kRows = 200000;
  for (int i = 0; i < kRows; ++i) {
    text += std::to_string(i / 500.0) + "," + std::to_string(i % 1000) + ",  " + std::to_string(-i) + "\n";
  }
  const Recording recording = ParseCsvRecording(text, "large.csv");
  EXPECT_EQ(recording.SampleRate(), 500.0);
  ASSERT_EQ(recording.TickCount(0), kRows);
  for (int i = 0; i < kRows; i += 9973) {
    ASSERT_EQ(recording.Samples(0, 0)[std::size_t(i)], float(i % 1000)) << i;
    ASSERT_EQ(recording.Samples(0, 1)[std::size_t(i)], float(-i)) << i;
  }

  const std::string time = std::to_string(150000 / 500.0);  // of the row on line 150002
  const std::size_t at = text.find(time + ",");
  text.replace(at, time.size(), std::to_string(150000 / 500.0 + 0.0015));
  EXPECT_THAT(Testing::FailureOf<RecordingError>([&] { ParseCsvRecording(text, "large.csv"); }),
              testing::HasSubstr("large.csv:150002: the time 300.0015 s is off the sample grid of 500 Hz "
                                 "(expected 300 s)"));
}

// The sample a value's text is in a channel in mV, as the C library reads the number: NaN where
// it is no number a sample can be (beyond 1e6 mV, not finite).
float ExpectedSample(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::abs(value) <= 1e6 ? float(value) : std::numeric_limits<float>::quiet_NaN();
}

bool SameSample(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

// Every value of a table of number texts, each in turn in a row of a file of few or many rows
// (many: the file spans several of the blocks it is read in, and rows cross their seams),
// with LF or CR LF line ends, with and without the last line's end, a blank line or a long one
// among them: each sample read is the nearest float to the number written, or a gap, held in
// memory or read again from the file, in whole and in stretches from any row.
TEST(CsvRecording, ReadsEveryFormOfNumberAsTheNearestSampleWhereverItStands) {
  std::string digits2000 = "3.";  // more digits than a double tells apart
  for (int digit = 0; digit < 1998; ++digit) digits2000 += char('0' + (digit * 7 + 1) % 10);
  const std::vector<std::string> values = {
      "1",          "-1",           "+2",         "0.5",          ".5",
      "-.25",       "5.",           "-0",         "0.001000",     "-0.145",
      "1e-3",       "-1E+2",        "2.5e2",      "  7 ",         "\t-3.25\t",
      "12345678.9", "0.30000000000000004",        "9007199254740993",
      "123456789012345678901234567890",           "1.7976931348623157e308",
      "4.9e-324",   digits2000,     "999999.99",  "1000000.5",    "-1e7",
      "nan",        "inf",          "-inf",       "1e-300",       "65.536",
      "1e400",      "1e-400",       "-1e-400",
  };
  for (const bool manyRows : {false, true}) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
      for (const bool lastLineEnds : {true, false}) {
        const std::size_t rows = manyRows ? 70000 : values.size();
        std::string text = "time_s,ECG_mV,Other\n";
        std::vector<float> expected;
        for (std::size_t row = 0; row < rows; ++row) {
          const std::string& value = values[(row * 7) % values.size()];
          if (row == rows / 3) text += std::string(" \t") + lineEnd;  // a blank line
          // A long line: blanks around its value that outgrow the reads of a stretch.
          const std::string padding(row == rows / 2 ? 300000 : 0, ' ');
          text += std::to_string(double(row) / 1000.0) + "," + padding + value + padding + "," +
                  std::to_string(row % 10);
          if (row + 1 < rows || lastLineEnds) text += lineEnd;
          expected.push_back(ExpectedSample(value));
        }
        SCOPED_TRACE(std::to_string(rows) + " rows, " + (lineEnd[0] == '\r' ? "CR LF" : "LF") +
                     (lastLineEnds ? "" : ", no end to the last line"));
        const Recording held = ParseCsvRecording(text, "numbers.csv");
        const Recording stored = ReadCsvRecording(MemoryBytes(text, "numbers.csv"), SampleHolding::kInFiles);
        for (const Recording* recording : {&held, &stored}) {
          ASSERT_EQ(recording->TickCount(0), int64_t(rows));
          const std::span<const float> samples = recording->Samples(0, 0);
          for (std::size_t row = 0; row < rows; ++row) {
            ASSERT_TRUE(SameSample(samples[row], expected[row]))
                << "row " << row << ": '" << values[(row * 7) % values.size()].substr(0, 40) << "' read as "
                << samples[row];
          }
          EXPECT_EQ(recording->Samples(0, 1)[rows - 1], float((rows - 1) % 10));
        }
        EXPECT_EQ(stored.ReadingNotes(), held.ReadingNotes());
        ASSERT_EQ(held.ReadingNotes().size(), 1u);
        // Stretches from a row at a mark, beside one, and within the last few.
        for (const std::size_t start : {std::size_t(0), std::size_t(1), std::size_t(127), std::size_t(128),
                                        std::size_t(129), rows / 2 - 1, rows - 3}) {
          for (const std::size_t length : {std::size_t(1), std::size_t(5), std::size_t(40000)}) {
            if (start >= rows) continue;
            std::vector<float> stretch(std::min(length, rows - start));
            stored.ReadSamples(0, 0, int64_t(start), stretch);
            for (std::size_t i = 0; i < stretch.size(); ++i) {
              ASSERT_TRUE(SameSample(stretch[i], expected[start + i])) << "from " << start << ", at " << i;
            }
          }
        }
      }
    }
  }
}

// What reading a text gives: its samples in whole and from rows beside the marks, its rate and
// notes, or the message it is refused with.
std::string ReadingOf(const std::string& text, SampleHolding holding, const CsvReading& reading) {
  try {
    const Recording recording =
        holding == SampleHolding::kInFiles
            ? ReadCsvRecording(MemoryBytes(text, "rows.csv"), holding, reading)
            : ReadCsvRecording(*MemoryBytes(text, "rows.csv"), reading);
    std::string read = std::to_string(recording.SampleRate()) + "\n";
    for (const std::string& note : recording.ReadingNotes()) read += note + "\n";
    const auto add = [&](std::span<const float> samples) {
      read.append(reinterpret_cast<const char*>(samples.data()), samples.size_bytes());
    };
    add(recording.Samples(0, 0));
    for (const int64_t start : {0, 127, 128, 129, 255, 256, 298}) {
      std::vector<float> stretch(2);
      recording.ReadSamples(0, 0, start, stretch);
      add(stretch);
    }
    return read;
  } catch (const RecordingError& error) {
    return error.what();
  }
}

// The rows are read by several workers, a stretch of bytes each, and joined in file order:
// whatever the workers and the stretches' length, down to a few bytes, the samples, marks, notes and
// the first fault are those of one stretch read by one worker, the fault at the first row, the
// second, one further on or the last.
TEST(CsvRecording, RowsReadInStretchesByAnyNumberOfWorkersAreReadAsInOne) {
  constexpr std::size_t kRows = 300;
  const auto rows = [](std::size_t faultRow, const std::string& fault) {
    std::string text = "time_s,ECG_mV\n \n";
    for (std::size_t row = 0; row < kRows; ++row) {
      const std::string value = row == 5 ? "1e15" : row == 200 ? "inf" : row == 100 ? "nan"
                                : row == 250 ? " " : std::to_string(double(row % 17) * 0.25);
      text += row == faultRow ? fault : std::to_string(double(row) / 500.0) + "," + value;
      text += row % 5 == 3 ? "\r\n" : "\n";
      if (row == 150) text += "\n";
    }
    return text;
  };
  struct Case {
    std::string fault;  // the row, {t} standing for the time it should have
    std::string message;
  };
  const Case cases[] = {
      {"", ""},
      {"x,1", "' in column time_s is not a number"},
      {"nan,1", "'nan' in column time_s is not a time"},
      {"{t},1,2", "expected 2 values, found 3"},
      {"-1,1", "the times do not increase: -1 s follows "},
  };
  for (const Case& c : cases) {
    for (const std::size_t faultRow : {std::size_t(0), std::size_t(1), std::size_t(151), kRows - 1}) {
      std::string fault = c.fault;
      if (const std::size_t at = fault.find("{t}"); at != std::string::npos)
        fault.replace(at, 3, std::to_string(double(faultRow) / 500.0));
      const std::string text = rows(c.fault.empty() ? kRows : faultRow, fault);
      const std::string expected = ReadingOf(text, SampleHolding::kInMemory, {1, uint64_t(1) << 40});
      SCOPED_TRACE(c.fault + " at row " + std::to_string(faultRow));
      if (c.fault.empty()) {
        EXPECT_THAT(expected, testing::HasSubstr("4 values no signal holds were read as missing samples "
                                                 "(gaps); the first: '1e15' in column ECG_mV at line 8"));
      } else if (faultRow == 0 && c.fault.starts_with("-1")) {
        EXPECT_THAT(expected, testing::Not(testing::HasSubstr("increase")))
            << "a first row has no time before it";
      } else {
        const std::size_t line = faultRow + 3 + (faultRow > 150 ? 1 : 0);
        EXPECT_THAT(expected, testing::StartsWith("rows.csv:" + std::to_string(line) + ": "));
        EXPECT_THAT(expected, testing::HasSubstr(c.message));
      }
      for (const SampleHolding holding : {SampleHolding::kInMemory, SampleHolding::kInFiles}) {
        for (const std::size_t workers : {1, 2, 3, 8}) {
          for (const uint64_t stretchBytes : {3, 64, 1000}) {
            ASSERT_EQ(ReadingOf(text, holding, {workers, stretchBytes}), expected)
                << workers << " workers, stretches of " << stretchBytes << " bytes";
          }
        }
      }
    }
  }
}

// Samples left in the file are read from it when asked for; a file changed since it was opened
// is not read as though it were the one checked, and rows faster than the host's limit are
// filtered and decimated as when they are held.
class CsvRecordingFile : public Testing::TestFolder {};

TEST_F(CsvRecordingFile, SamplesLeftInTheFileAreReadFromItUntilItChanges) {
  std::string text = "time_s,ECG_mV\n";
  for (int row = 0; row < 5000; ++row) text += std::to_string(row / 500.0) + "," + std::to_string(row % 37) + "\n";
  const std::filesystem::path path = Write("ecg.csv", text);
  const Recording recording = LoadCsvRecording(path);
  std::vector<float> values(3);
  recording.ReadSamples(0, 0, 4000, values);
  EXPECT_EQ(values, (std::vector<float>{4000 % 37, 4001 % 37, 4002 % 37}));
  Write("ecg.csv", text + "10.000,1\n");
  EXPECT_THAT(Testing::FailureOf<RecordingError>([&] { recording.ReadSamples(0, 0, 10, values); }),
              testing::HasSubstr("ecg.csv: the file was changed after it was opened"));
}

TEST(CsvRecording, RowsFasterThanTheLimitAreDecimatedWhereverTheSamplesAreKept) {
  std::string text = "time_s,ECG_mV\n";
  for (int row = 0; row < 20000; ++row) {
    text += std::to_string(row / 20000.0) + "," + std::to_string(std::sin(row * 0.01)) + "\n";
  }
  const Recording held = ParseCsvRecording(text, "fast.csv");
  const Recording stored = ReadCsvRecording(MemoryBytes(text, "fast.csv"), SampleHolding::kInFiles);
  EXPECT_EQ(held.SampleRate(), 10000.0);
  EXPECT_EQ(stored.SampleRate(), held.SampleRate());
  EXPECT_EQ(stored.ReadingNotes(), held.ReadingNotes());
  ASSERT_EQ(stored.TickCount(0), held.TickCount(0));
  const auto a = held.Samples(0, 0), b = stored.Samples(0, 0);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
}

}  // namespace
}  // namespace PendrelHost
