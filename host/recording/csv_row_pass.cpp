#include "host/recording/csv_row_pass.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "host/recording/recording_error.h"

namespace PendrelHost {

void CsvRateRange::Add(std::span<const double> times, std::size_t firstRow, double time0) {
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (firstRow + i == 0) continue;
    const double perSecond = 1.0 / (times[i] - time0), index = double(firstRow + i);
    m_low = std::max(m_low, (index - 0.5) * perSecond);
    m_high = std::min(m_high, (index + 0.5) * perSecond);
  }
}

void CsvRateRange::Join(const CsvRateRange& other) {
  m_low = std::max(m_low, other.m_low);
  m_high = std::min(m_high, other.m_high);
}

namespace {

class RowPass {
 public:
  RowPass(const ByteSource& source, const CsvTable& table, uint64_t from, std::size_t linesBefore,
          bool keepSamples, CsvRowMarks* marks, const CsvReading& reading)
      : m_source(source), m_table(table), m_from(from), m_keepSamples(keepSamples),
        m_marks(marks), m_stretchBytes(std::max<uint64_t>(1, reading.stretchBytes)),
        m_workers(reading.workers), m_lines(linesBefore) {
    const uint64_t size = source.Size();
    m_stretches = from >= size ? 0 : std::size_t((size - from + m_stretchBytes - 1) / m_stretchBytes);
    if (keepSamples) m_rows.samples.resize(table.limits.size());
  }

  CsvRows Run() {
    std::size_t workers = m_workers ? m_workers : std::max(1u, std::thread::hardware_concurrency());
    workers = std::max<std::size_t>(1, std::min(workers, m_stretches));
    std::vector<std::thread> helpers;
    for (std::size_t helper = 1; helper < workers; ++helper) {
      try {
        helpers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer workers read the same rows
      }
    }
    Work();
    for (std::thread& helper : helpers) helper.join();
    if (m_failure) std::rethrow_exception(m_failure);
    if (m_fault) throw RecordingError(*m_fault);
    return std::move(m_rows);
  }

 private:
  // Takes the next stretch, reads it, and joins it once every stretch before it is joined.
  void Work() {
    std::vector<char> buffer;
    CsvStretch stretch;
    for (;;) {
      const std::size_t index = m_next.fetch_add(1);
      if (index >= m_stretches || m_stopped.load()) return;
      const uint64_t from = m_from + uint64_t(index) * m_stretchBytes;
      const uint64_t to = std::min(from + m_stretchBytes, m_source.Size());
      try {
        ScanCsvStretch(m_source, m_table, from, to, m_keepSamples, buffer, stretch);
      } catch (...) {
        Abandon(std::current_exception());
        return;
      }
      std::size_t firstRow = 0;
      double time0 = 0.0;
      {
        std::unique_lock lock(m_mutex);
        m_turn.wait(lock, [&] { return m_joined == index || m_stopped.load(); });
        if (m_stopped.load()) return;
        firstRow = m_rows.count;
        const bool joined = Join(stretch);
        ++m_joined;
        if (!joined) m_stopped = true;
        m_turn.notify_all();
        if (!joined) return;
        time0 = m_rows.first;
      }
      CsvRateRange rates;
      rates.Add(stretch.times, firstRow, time0);
      const std::lock_guard lock(m_mutex);
      m_rows.rates.Join(rates);
    }
  }

  // A failure that is no fault of the file's (memory ran out): the pass ends with it.
  void Abandon(std::exception_ptr failure) {
    const std::lock_guard lock(m_mutex);
    if (!m_failure) m_failure = failure;
    m_stopped = true;
    m_turn.notify_all();
  }

  // Adds the stretch's rows to those before it; false when the file's first fault is in it.
  bool Join(const CsvStretch& stretch) {
    const std::size_t rows = stretch.times.size();
    if (rows > 0 && m_rows.count > 0 && !(stretch.times.front() > m_rows.last)) {
      m_fault = Message(CsvTimesDoNotIncrease(stretch.times.front(), m_rows.last),
                        m_lines + stretch.firstRowLine);
      return false;
    }
    if (stretch.fault) {
      m_fault = stretch.fault->named ? stretch.fault->reason
                                     : Message(stretch.fault->reason, m_lines + stretch.fault->line);
      return false;
    }
    if (rows > 0) {
      if (m_rows.count == 0) m_rows.first = stretch.times.front();
      m_rows.last = stretch.times.back();
    }
    if (m_marks) m_marks->AddRows(int64_t(m_rows.count), stretch.starts);
    for (std::size_t channel = 0; channel < m_rows.samples.size(); ++channel) {
      m_rows.samples[channel].insert(m_rows.samples[channel].end(),
                                     stretch.samples[channel].begin(),
                                     stretch.samples[channel].end());
    }
    if (stretch.gapValues > 0 && m_rows.gapValues == 0) {
      m_rows.firstGap = GapInWords(*stretch.firstGap, m_lines + stretch.firstGap->line);
    }
    m_rows.gapValues += stretch.gapValues;
    m_rows.count += rows;
    m_lines += stretch.lines;
    return true;
  }

  std::string Message(const std::string& reason, std::size_t line) const {
    return m_source.Name() + (line ? ":" + std::to_string(line) : "") + ": " + reason;
  }

  std::string GapInWords(const CsvGapFound& gap, std::size_t line) const {
    std::string why = "which is not a finite number";
    if (std::isfinite(gap.value)) {
      const std::string& unit = m_table.units[gap.channel];
      why = "which is beyond the \xC2\xB1" + ShortCsvNumber(m_table.limits[gap.channel]) +
            (unit.empty() ? " that a sample without a unit" : " " + unit + " that a sample in " + unit) +
            " can reach";
    }
    return "'" + gap.field + "' in column " + m_table.columns[gap.channel + 1] + " at line " +
           std::to_string(line) + " (" + ShortCsvNumber(gap.time) + " s), " + why;
  }

  const ByteSource& m_source;
  const CsvTable& m_table;
  const uint64_t m_from;
  const bool m_keepSamples;
  CsvRowMarks* const m_marks;
  const uint64_t m_stretchBytes;
  const std::size_t m_workers;
  std::size_t m_stretches = 0;
  std::atomic<std::size_t> m_next{0};  // the next stretch to take
  std::atomic<bool> m_stopped{false};  // at the first fault or failure

  std::mutex m_mutex;  // guards what follows
  std::condition_variable m_turn;
  std::size_t m_joined = 0;  // stretches joined so far
  std::size_t m_lines;       // lines before the next stretch to join
  CsvRows m_rows;
  std::optional<std::string> m_fault;  // the message of the file's first fault
  std::exception_ptr m_failure;
};

}  // namespace

CsvRows ReadCsvRows(const ByteSource& source, const CsvTable& table, uint64_t from,
                    std::size_t linesBefore, bool keepSamples, CsvRowMarks* marks,
                    const CsvReading& reading) {
  return RowPass(source, table, from, linesBefore, keepSamples, marks, reading).Run();
}

}  // namespace PendrelHost
