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

#include "core/seconds_text.h"
#include "host/recording/csv_number.h"
#include "host/recording/csv_row_pass.h"
#include "host/recording/csv_stored_signal.h"
#include "host/recording/line_reader.h"
#include "host/recording/message_bytes.h"
#include "host/recording/rate_converter.h"
#include "host/recording/read_ahead_samples.h"
#include "host/recording/recording_error.h"
#include "host/recording/sample_limit.h"
#include "host/recording/signal_rates.h"

namespace PendrelHost {

namespace {

// Units that a column name's last "_" part may be; anything else stays part of the title.
constexpr std::array<std::string_view, 16> kKnownUnits = {
    "V",   "mV", "uV", "\xC2\xB5V", "nV", "mmHg", "kPa", "Pa",  //
    "bpm", "Hz", "s",  "ms",        "%",  "degC", "A",   "mA"};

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

class CsvReader {
 public:
  // Samples held in memory.
  CsvReader(ByteSource& source, const CsvReading& reading)
      : m_source(source), m_lines(source), m_reading(reading) {}
  // Samples left in `file` (SampleHolding::kInFiles), which the recording then keeps.
  CsvReader(std::unique_ptr<ByteSource> file, const CsvReading& reading)
      : m_file(std::move(file)),
        m_source(*m_file),
        m_lines(*m_file),
        m_reading(reading),
        m_marks(std::make_shared<CsvRowMarks>()) {}

  Recording Read() {
    std::string_view line;
    if (!NextContentLine(line)) Fail("the file is empty");
    ReadHeader(line);
    m_rows = ReadCsvRows(m_source, m_table, m_lines.Consumed(), m_lines.Number(), !m_marks,
                         m_marks.get(), m_reading);
    if (m_rows.count < 2) Fail("at least two rows of samples are needed to know the sample rate");
    const double rate = SampleRate();
    if (!m_rows.rates.Admits(rate)) CheckGrid();
    return Build(rate);
  }

 private:
  [[noreturn]] void Fail(const std::string& reason, std::size_t line = 0) const {
    throw RecordingError(CsvFaultMessage(m_source.Name(), line, reason));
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
    const std::size_t fields = CsvFieldCount(line);
    // Counted before a column is kept: a line of millions of empty names would otherwise take
    // gigabytes before the recording refused them.
    if (fields > Recording::kMaxChannels + 1) {
      Fail("the first line names " + std::to_string(fields) + " columns, more than the time and the " +
               std::to_string(Recording::kMaxChannels) + " channels a recording can hold",
           m_lines.Number());
    }
    std::vector<std::string>& columns = m_table.columns;
    std::string_view rest = line;
    for (std::size_t column = 0; column < fields; ++column)
      columns.emplace_back(TrimCsvBlanks(NextCsvField(rest)));
    if (columns.front() != "time_s") {
      // Files saved with another separator, or without the line of names, say so.
      for (const char* separator : {";", "\t"}) {
        if (fields == 1 && line.find(separator) != std::string_view::npos) {
          Fail(std::string("the columns are separated by ") + (*separator == ';' ? "';'" : "tabs") +
                   ": commas separate them, and numbers have a decimal point",
               m_lines.Number());
        }
      }
      std::string reason = "the first column must be time_s, not " + QuotedBytes(columns.front());
      if (CsvFieldNumber(columns.front())) {
        reason += ": the first line names the columns, time_s and then one per channel";
      }
      Fail(reason, m_lines.Number());
    }
    // Lines that end in CR alone are one line that begins with the names.
    if (line.find('\r') != std::string_view::npos) Fail(kCarriageReturnAlone, m_lines.Number());
    if (columns.size() < 2) Fail("there is no channel column after time_s", m_lines.Number());
    for (std::size_t column = 1; column < columns.size(); ++column) {
      m_table.units.push_back(ChannelFromColumn(columns[column]).unit);
      m_table.limits.push_back(SampleLimit(m_table.units.back()));
    }
  }

  // Standard error tells once how many values became gaps, and where the first was.
  void AddGapNote(Recording& recording) const {
    if (m_rows.gapValues == 0) return;
    const std::string count = std::to_string(m_rows.gapValues);
    recording.AddReadingNote(
        m_source.Name() + ": " +
        (m_rows.gapValues == 1 ? "1 value no signal holds was read as a missing sample (a gap): "
                          : count + " values no signal holds were read as missing samples "
                                    "(gaps); the first: ") +
        m_rows.firstGap);
  }

  // The rate that the times span, snapped to a whole number of hertz when it is one: times are
  // usually written rounded, and 1/360 s becomes 0.002778.
  static double SnappedRate(std::size_t rows, double first, double last) {
    const double rate = double(rows - 1) / (last - first);
    const double whole = std::round(rate);
    return std::abs(rate - whole) < 1e-4 * rate ? whole : rate;
  }

  double SampleRate() const {
    return SnappedRate(m_rows.count, m_rows.first, m_rows.last);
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
      const double expected = m_rows.first + double(row) / rate;
      if (std::abs(time - expected) * rate > 0.5) {
        OffTheGrid(time, rate, expected, m_lines.Number());
      }
      return true;
    });
  }

  [[noreturn]] void OffTheGrid(double time, double rate, double expected, std::size_t line) const {
    std::ostringstream reason;
    reason << "the time " << Quor::SecondsText(time) << " is off the sample grid of " << rate
           << " Hz (expected " << Quor::SampleSecondsText(expected, rate) << ")";
    Fail(reason.str(), line);
  }

  std::vector<Recording::WholeSignal> StoredChannels() {
    m_marks->end = m_source.Size();
    const auto file = std::make_shared<const SharedBytes>(std::move(m_file));
    std::vector<Recording::WholeSignal> channels;
    for (std::size_t channel = 0; channel < m_table.limits.size(); ++channel) {
      // Decoding the text of the stretch that comes next overlaps with analysing this one.
      channels.emplace_back(std::make_shared<const ReadAheadSamples>(
          std::make_shared<const CsvStoredSignal>(file, m_marks, channel + 1,
                                                  m_table.limits[channel])));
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
    // Steps are differences of times: six digits leave off the tail of their rounding.
    Fail("the time step changes here from " + Quor::SecondsText(step, 6) + " to " +
             Quor::SecondsText(newStep, 6) + ": the rows of a recording follow one sample rate, without pauses",
         line);
  }

  Recording Build(double rate) {
    try {
      const int64_t samplesPerTick = SamplesPerTickFor(rate);
      Recording recording(rate / double(samplesPerTick));
      std::vector<SignalRate> rates;
      for (std::size_t column = 1; column < m_table.columns.size(); ++column) {
        const ChannelInfo channel = ChannelFromColumn(m_table.columns[column]);
        rates.push_back({channel.title, rate});
        recording.AddChannel(channel);
      }
      for (std::string& note : RateChangeNotes(m_source.Name(), rates, recording.SampleRate())) {
        recording.AddReadingNote(std::move(note));
      }
      AddGapNote(recording);
      const std::size_t record = recording.AddRecord(m_rows.first);
      // Rows faster than the host's limit are filtered and decimated by a whole number: each
      // value then depends on every one before it, and all are held.
      if (m_marks && samplesPerTick == 1) {
        recording.AppendStoredSamples(record, StoredChannels());
      } else {
        if (m_marks) m_rows.samples = ReadFromTheFile();
        if (samplesPerTick > 1) {
          for (std::vector<float>& samples : m_rows.samples) samples = Decimated(samples, samplesPerTick);
        }
        recording.AppendSamples(record, std::move(m_rows.samples));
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
  const CsvReading m_reading;
  std::shared_ptr<CsvRowMarks> m_marks;  // of the rows, when the samples are left in the file
  CsvTable m_table;
  CsvRows m_rows;
};

}  // namespace

Recording ReadCsvRecording(ByteSource& source, const CsvReading& reading) {
  return CsvReader(source, reading).Read();
}

Recording ReadCsvRecording(std::unique_ptr<ByteSource> file, SampleHolding holding,
                           const CsvReading& reading) {
  if (holding == SampleHolding::kInMemory) return ReadCsvRecording(*file, reading);
  return CsvReader(std::move(file), reading).Read();
}

Recording ParseCsvRecording(std::string_view text, std::string_view name) {
  const std::unique_ptr<ByteSource> source = MemoryBytes(text, std::string(name));
  return ReadCsvRecording(*source);
}

Recording LoadCsvRecording(const std::filesystem::path& path) {
  return ReadCsvRecording(OpenFileBytes(path), SampleHolding::kInFiles);
}

}  // namespace PendrelHost
