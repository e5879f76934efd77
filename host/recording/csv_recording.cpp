#include "host/recording/csv_recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/recording/csv_number.h"
#include "host/recording/csv_stored_signal.h"
#include "host/recording/line_reader.h"
#include "host/recording/rate_converter.h"
#include "host/recording/recording_error.h"
#include "host/recording/sample_limit.h"
#include "host/recording/signal_rates.h"

namespace PendrelHost {

namespace {

// Units that a column name's last "_" part may be; anything else stays part of the title.
constexpr std::array<std::string_view, 16> kKnownUnits = {
    "V",   "mV", "uV", "\xC2\xB5V", "nV", "mmHg", "kPa", "Pa",  //
    "bpm", "Hz", "s",  "ms",        "%",  "degC", "A",   "mA"};

// Rows read before the sample vectors are sized from the file's length.
constexpr std::size_t kRowsBeforeReserving = 1024;

// Reads one field's number in place, as CsvFieldNumber reads it. A field before the last is left
// past its comma; the last is left at its line end (LF, CR LF or the end of the text). False
// when the field is not a number, or the row ends before its last field or goes on after it.
bool ReadValue(const char*& at, const char* end, double& value, bool last) {
  if (!ReadCsvFieldInPlace(at, end, value)) return false;
  if (last) return at == end || *at == '\n' || (*at == '\r' && at + 1 < end && at[1] == '\n');
  if (at == end || *at != ',') return false;
  ++at;
  return true;
}

std::size_t FieldCount(std::string_view line) {
  return std::size_t(std::count(line.begin(), line.end(), ',')) + 1;
}

ChannelInfo ChannelFromColumn(std::string_view column) {
  const std::size_t underscore = column.rfind('_');
  if (underscore != std::string_view::npos && underscore > 0) {
    const std::string_view unit = column.substr(underscore + 1);
    for (std::string_view known : kKnownUnits) {
      if (unit == known) return {std::string(column.substr(0, underscore)), std::string(unit)};
    }
  }
  return {std::string(column), ""};
}

// Six significant digits, as times and limits are told.
std::string ShortNumber(double number) {
  std::ostringstream text;
  text << number;
  return text.str();
}

// Whether the times seen so far can lie on one regular grid, decided without keeping them:
// each time after the first narrows the range of rates that put every time within half a
// sample of its grid point.
class RateRange {
 public:
  void Add(double time) {
    if (m_count == 0) m_first = time;
    if (m_count > 0) {
      const double perSecond = 1.0 / (time - m_first), index = double(m_count);
      m_low = std::max(m_low, (index - 0.5) * perSecond);
      m_high = std::min(m_high, (index + 0.5) * perSecond);
    }
    m_last = time;
    ++m_count;
  }

  std::size_t Count() const { return m_count; }
  double First() const { return m_first; }
  double Last() const { return m_last; }
  // Lenient by a hair: a rate at the edge is settled by the exact check of every time.
  bool Admits(double rate) const {
    return rate >= m_low * (1 - 1e-9) && rate <= m_high * (1 + 1e-9);
  }

 private:
  std::size_t m_count = 0;
  double m_first = 0.0;
  double m_last = 0.0;
  double m_low = 0.0;
  double m_high = std::numeric_limits<double>::infinity();
};

class CsvReader {
 public:
  // Samples held in memory.
  explicit CsvReader(ByteSource& source) : m_source(source), m_lines(source) {}
  // Samples left in `file` (SampleHolding::kInFiles), which the recording then keeps.
  explicit CsvReader(std::unique_ptr<ByteSource> file)
      : m_file(std::move(file)),
        m_source(*m_file),
        m_lines(*m_file),
        m_marks(std::make_shared<CsvRowMarks>()) {}

  Recording Read() {
    std::string_view line;
    if (!NextContentLine(line)) Fail("the file is empty");
    ReadHeader(line);
    ReadRows();
    if (m_times.Count() < 2)
      Fail("at least two rows of samples are needed to know the sample rate");
    const double rate = SampleRate();
    if (!m_times.Admits(rate)) CheckGrid();
    return Build(rate);
  }

 private:
  [[noreturn]] void Fail(const std::string& reason, std::size_t line = 0) const {
    throw RecordingError(m_source.Name() + (line ? ":" + std::to_string(line) : "") + ": " +
                         reason);
  }

  // The next line that is not blank; a byte-order mark before the first is dropped.
  bool NextContentLine(std::string_view& line) {
    while (m_lines.Next(line)) {
      if (m_lines.Number() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      if (!IsBlankCsvLine(line)) return true;
    }
    return false;
  }

  void ReadHeader(std::string_view line) {
    const std::size_t fields = FieldCount(line);
    // Counted before a column is kept: a line of millions of empty names would otherwise take
    // gigabytes before the recording refused them.
    if (fields > Recording::kMaxChannels + 1) {
      Fail("the first line names " + std::to_string(fields) + " columns, more than the time and the " +
               std::to_string(Recording::kMaxChannels) + " channels a recording can hold",
           m_lines.Number());
    }
    std::string_view rest = line;
    for (std::size_t column = 0; column < fields; ++column)
      m_columns.emplace_back(TrimCsvBlanks(NextCsvField(rest)));
    if (m_columns.front() != "time_s") {
      // Files saved with another separator, or without the line of names, say so.
      for (const char* separator : {";", "\t"}) {
        if (fields == 1 && line.find(separator) != std::string_view::npos) {
          Fail(std::string("the columns are separated by ") + (*separator == ';' ? "';'" : "tabs") +
                   ": commas separate them, and numbers have a decimal point",
               m_lines.Number());
        }
      }
      std::string reason = "the first column must be time_s, not '" + m_columns.front() + "'";
      if (CsvFieldNumber(m_columns.front())) {
        reason += ": the first line names the columns, time_s and then one per channel";
      }
      Fail(reason, m_lines.Number());
    }
    if (m_columns.size() < 2) Fail("there is no channel column after time_s", m_lines.Number());
    m_samples.resize(m_columns.size() - 1);
    m_values.resize(m_columns.size() - 1);
    for (std::size_t column = 1; column < m_columns.size(); ++column) {
      m_limits.push_back(SampleLimit(ChannelFromColumn(m_columns[column]).unit));
    }
  }

  [[noreturn]] void NotANumber(std::string_view field, std::size_t column, const char* what) const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the chain of + here.
    std::string reason = "'";
    reason.append(TrimCsvBlanks(field)).append("' in column ").append(m_columns[column]).append(what);
    Fail(reason, m_lines.Number());
  }

  // Rows are read in place from the block of lines at hand, without finding their ends first.
  // A row that does not read as one (a blank line, a bad row) is taken as a line and read again.
  void ReadRows() {
    for (std::string_view lines; !(lines = m_lines.Lines()).empty();) {
      const char* at = lines.data();
      const char* const end = at + lines.size();
      while (at < end) {
        const char* const row = at;
        m_rowStart = m_lines.Consumed();
        if (ParseRow(at, end)) {
          const std::string_view line(row, std::size_t(at - row));
          if (at < end && *at == '\r') ++at;
          if (at < end) ++at;  // the line feed
          m_lines.Take(std::size_t(at - row), 1);
          AddRow(line);
          continue;
        }
        const auto* newline =
            static_cast<const char*>(std::memchr(row, '\n', std::size_t(end - row)));
        at = newline ? newline + 1 : end;
        m_lines.Take(std::size_t(at - row), 1);
        std::string_view line(row, std::size_t((newline ? newline : end) - row));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!IsBlankCsvLine(line)) ReadRow(line);
      }
    }
  }

  // The time and values of one row, read in place from `at` up to its line end.
  bool ParseRow(const char*& at, const char* end) {
    if (!ReadValue(at, end, m_time, false)) return false;
    for (std::size_t channel = 0; channel < m_values.size(); ++channel) {
      if (!ReadValue(at, end, m_values[channel], channel + 1 == m_values.size())) return false;
    }
    return true;
  }

  // A row taken as a line: read, or refused saying what is wrong with it.
  void ReadRow(std::string_view line) {
    const char* at = line.data();
    if (!ParseRow(at, line.data() + line.size())) RowError(line);
    AddRow(line);
  }

  // Samples left in the file are read from it again when asked for: the row's place is marked,
  // and its values only looked at for gaps.
  void AddRow(std::string_view line) {
    AddTime(m_time, line);
    if (m_marks) {
      m_marks->Add(int64_t(m_times.Count() - 1), m_rowStart);
      for (std::size_t channel = 0; channel < m_values.size(); ++channel) {
        if (!WithinSampleLimit(m_values[channel], m_limits[channel]))
          Gap(channel, m_values[channel], line);
      }
      return;
    }
    for (std::size_t channel = 0; channel < m_values.size(); ++channel) {
      const double value = m_values[channel];
      m_samples[channel].push_back(WithinSampleLimit(value, m_limits[channel])
                                       ? static_cast<float>(value)
                                       : Gap(channel, value, line));
    }
    if (m_times.Count() == kRowsBeforeReserving) ReserveForTheRest();
  }

  // A value no sample can be is a missing one, as `nan` is; all but `nan` are counted, and the
  // first is kept in words for the note that tells of them.
  float Gap(std::size_t channel, double value, std::string_view line) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (m_gapValues++ == 0) {
      std::string_view rest = line, field;
      for (std::size_t column = 0; column <= channel + 1; ++column) field = NextCsvField(rest);
      std::string why = "which is not a finite number";
      if (std::isfinite(value)) {
        const std::string unit = ChannelFromColumn(m_columns[channel + 1]).unit;
        why = "which is beyond the \xC2\xB1" + ShortNumber(m_limits[channel]) +
              (unit.empty() ? " that a sample without a unit"
                            : " " + unit + " that a sample in " + unit) +
              " can reach";
      }
      m_firstGap = "'" + std::string(TrimCsvBlanks(field)) + "' in column " + m_columns[channel + 1] +
                   " at line " + std::to_string(m_lines.Number()) + " (" + ShortNumber(m_time) +
                   " s), " + why;
    }
    return std::numeric_limits<float>::quiet_NaN();
  }

  // Standard error tells once how many values became gaps, and where the first was.
  void AddGapNote(Recording& recording) const {
    if (m_gapValues == 0) return;
    const std::string count = std::to_string(m_gapValues);
    recording.AddReadingNote(
        m_source.Name() + ": " +
        (m_gapValues == 1 ? "1 value no signal holds was read as a missing sample (a gap): "
                          : count + " values no signal holds were read as missing samples "
                                    "(gaps); the first: ") +
        m_firstGap);
  }

  [[noreturn]] void RowError(std::string_view line) const {
    const std::size_t fields = FieldCount(line);
    if (fields != m_columns.size()) {
      Fail("expected " + std::to_string(m_columns.size()) + " values, found " +
               std::to_string(fields),
           m_lines.Number());
    }
    std::string_view rest = line;
    for (std::size_t column = 0; column < fields; ++column) {
      const std::string_view field = NextCsvField(rest);
      if (!CsvFieldNumber(field)) NotANumber(field, column, " is not a number");
    }
    Fail("the row cannot be read", m_lines.Number());
  }

  void AddTime(double time, std::string_view line) {
    if (!std::isfinite(time)) NotANumber(NextCsvField(line), 0, " is not a time");
    if (m_times.Count() > 0 && !(time > m_times.Last())) {
      Fail("the times do not increase: " + ShortNumber(time) + " s follows " +
               ShortNumber(m_times.Last()) + " s",
           m_lines.Number());
    }
    m_times.Add(time);
  }

  // Rows so far tell the length of a row; the file's length tells how many may follow.
  void ReserveForTheRest() {
    const double rows =
        double(m_source.Size()) / double(m_lines.Consumed()) * double(m_times.Count());
    const std::size_t expected = std::size_t(std::min(rows * 1.05 + 16.0, double(INT32_MAX)));
    for (std::vector<float>& samples : m_samples) samples.reserve(expected);
  }

  // The rate that the times span, snapped to a whole number of hertz when it is one: times are
  // usually written rounded, and 1/360 s becomes 0.002778.
  static double SnappedRate(std::size_t rows, double first, double last) {
    const double rate = double(rows - 1) / (last - first);
    const double whole = std::round(rate);
    return std::abs(rate - whole) < 1e-4 * rate ? whole : rate;
  }

  double SampleRate() const {
    return SnappedRate(m_times.Count(), m_times.First(), m_times.Last());
  }

  // Calls visit(row, time) for the time of every row from the first, until it returns false.
  template <typename Visit>
  void VisitTimes(Visit visit) {
    m_lines.Restart();
    std::string_view line;
    NextContentLine(line);
    for (std::size_t row = 0; NextContentLine(line); ++row) {
      std::string_view rest = line;
      if (!visit(row, CsvFieldNumber(NextCsvField(rest)).value_or(0.0))) return;
    }
  }

  // The times lie on no one grid. They are read again to find where: the first step that
  // differs from the mean step before it by half of it or more. Where the next time is back
  // on the grid of the rows before, that one time is off it; otherwise the step changes there
  // (a pause, a new rate), told with the line and both steps. Times that drift off their grid
  // without any one step saying so are told by the first time off the grid of the file's rate.
  void CheckGrid() {
    double first = 0.0, before = 0.0, rate = 0.0;
    std::size_t offRow = 0, offLine = 0;
    std::optional<double> offTime;
    VisitTimes([&](std::size_t row, double time) {
      if (offTime) {
        const double expected = first + double(offRow + 1) / rate;
        if (std::abs(time - expected) * rate <= 0.5) {
          OffTheGrid(*offTime, rate, first + double(offRow) / rate, offLine);
        }
        StepChanged(1.0 / rate, *offTime - before, offLine);
      }
      if (row == 0) first = time;
      if (row >= 2) {
        const double step = (before - first) / double(row - 1);
        // Half a step is enough: where the rate doubles, the step halves.
        if (std::abs(time - before - step) >= 0.5 * step * (1 - 1e-6)) {
          offRow = row;
          offLine = m_lines.Number();
          offTime = time;
          rate = SnappedRate(row, first, before);
          return true;
        }
      }
      before = time;
      return true;
    });
    // The last time alone is off the grid.
    if (offTime) OffTheGrid(*offTime, rate, first + double(offRow) / rate, offLine);
    rate = SampleRate();
    VisitTimes([&](std::size_t row, double time) {
      const double expected = m_times.First() + double(row) / rate;
      if (std::abs(time - expected) * rate > 0.5) {
        OffTheGrid(time, rate, expected, m_lines.Number());
      }
      return true;
    });
  }

  [[noreturn]] void OffTheGrid(double time, double rate, double expected, std::size_t line) const {
    std::ostringstream reason;
    reason << "the time " << time << " s is off the sample grid of " << rate << " Hz (expected "
           << expected << " s)";
    Fail(reason.str(), line);
  }

  std::vector<Recording::WholeSignal> StoredChannels() {
    m_marks->end = m_source.Size();
    const auto file = std::make_shared<const SharedBytes>(std::move(m_file));
    std::vector<Recording::WholeSignal> channels;
    for (std::size_t channel = 0; channel < m_limits.size(); ++channel) {
      channels.emplace_back(
          std::make_shared<const CsvStoredSignal>(file, m_marks, channel + 1, m_limits[channel]));
    }
    return channels;
  }

  std::vector<std::vector<float>> ReadFromTheFile() {
    std::vector<std::vector<float>> samples;
    for (const Recording::WholeSignal& channel : StoredChannels()) {
      const auto& stored = std::get<std::shared_ptr<const StoredSamples>>(channel);
      samples.emplace_back(std::size_t(stored->Count()));
      stored->Read(0, samples.back());
    }
    return samples;
  }

  [[noreturn]] void StepChanged(double step, double newStep, std::size_t line) const {
    Fail("the time step changes here from " + ShortNumber(step) + " s to " + ShortNumber(newStep) +
             " s: the rows of a recording follow one sample rate, without pauses",
         line);
  }

  Recording Build(double rate) {
    try {
      const int64_t samplesPerTick = SamplesPerTickFor(rate);
      Recording recording(rate / double(samplesPerTick));
      std::vector<SignalRate> rates;
      for (std::size_t column = 1; column < m_columns.size(); ++column) {
        const ChannelInfo channel = ChannelFromColumn(m_columns[column]);
        rates.push_back({channel.title, rate});
        recording.AddChannel(channel);
      }
      for (std::string& note : RateChangeNotes(m_source.Name(), rates, recording.SampleRate())) {
        recording.AddReadingNote(std::move(note));
      }
      AddGapNote(recording);
      const std::size_t record = recording.AddRecord(m_times.First());
      // Rows faster than the host's limit are filtered and decimated by a whole number: each
      // value then depends on every one before it, and all are held.
      if (m_marks && samplesPerTick == 1) {
        recording.AppendStoredSamples(record, StoredChannels());
      } else {
        if (m_marks) m_samples = ReadFromTheFile();
        if (samplesPerTick > 1) {
          for (std::vector<float>& samples : m_samples) samples = Decimated(samples, samplesPerTick);
        }
        recording.AppendSamples(record, std::move(m_samples));
      }
      recording.CloseRecord(record);
      return recording;
    } catch (const RecordingError& error) {
      Fail(error.what());
    }
  }

  std::unique_ptr<ByteSource> m_file;  // when the samples are left in it
  ByteSource& m_source;
  LineReader m_lines;
  std::shared_ptr<CsvRowMarks> m_marks;       // of the rows, when the samples are left in the file
  uint64_t m_rowStart = 0;                    // the first byte of the row being read
  std::vector<std::string> m_columns;
  RateRange m_times;
  double m_time = 0.0;                        // of the row being read
  std::vector<double> m_values;               // of the row being read, per channel
  std::vector<double> m_limits;               // of each channel's samples (sample_limit.h)
  std::size_t m_gapValues = 0;                // values read as gaps, `nan` aside
  std::string m_firstGap;                     // the first of them, in words
  std::vector<std::vector<float>> m_samples;  // per channel
};

}  // namespace

Recording ReadCsvRecording(ByteSource& source) { return CsvReader(source).Read(); }

Recording ReadCsvRecording(std::unique_ptr<ByteSource> file, SampleHolding holding) {
  if (holding == SampleHolding::kInMemory) return ReadCsvRecording(*file);
  return CsvReader(std::move(file)).Read();
}

Recording ParseCsvRecording(std::string_view text, std::string_view name) {
  const std::unique_ptr<ByteSource> source = MemoryBytes(text, std::string(name));
  return ReadCsvRecording(*source);
}

Recording LoadCsvRecording(const std::filesystem::path& path) {
  return ReadCsvRecording(OpenFileBytes(path), SampleHolding::kInFiles);
}

}  // namespace PendrelHost
