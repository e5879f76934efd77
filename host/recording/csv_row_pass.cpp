#include "host/recording/csv_row_pass.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "core/seconds_text.h"
#include "host/recording/message_bytes.h"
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

// The processors this process may run on (a process limited to some of the machine's gains
// nothing from more workers than those), at least one.
std::size_t ProcessorsToRunOn() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    return std::size_t(std::max(1, CPU_COUNT(&allowed)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

class RowPass {
 public:
  RowPass(const ByteSource& source, const CsvTable& table, uint64_t from, std::size_t linesBefore,
          bool keepSamples, CsvRowMarks* marks, const CsvReading& reading)
      : m_source(source), m_table(table), m_from(from), m_keepSamples(keepSamples),
        m_marks(marks), m_stretchBytes(std::clamp<uint64_t>(reading.stretchBytes, 1, kCsvLongestStretch)),
        m_workers(reading.workers), m_lines(linesBefore) {
    const uint64_t size = source.Size();
    m_stretches = from >= size ? 0 : std::size_t((size - from + m_stretchBytes - 1) / m_stretchBytes);
    if (keepSamples) m_rows.samples.resize(table.limits.size());
  }

  CsvRows Run() {
    std::size_t workers = m_workers ? m_workers : ProcessorsToRunOn();
    workers = std::max<std::size_t>(1, std::min(workers, m_stretches));
    m_slots = std::vector<Slot>(2 * workers);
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
  // A stretch on its way: read by one worker, joined by whichever worker finds it next in turn
  // (its own or another), and its rates taken by that one. Slots are reused in turn, so that
  // the stretches held at once are few whatever the file's length.
  struct Slot {
    enum class State { kFree, kReading, kRead, kJoined } state = State::kFree;
    std::size_t index = 0;
    std::size_t firstRow = 0;  // of the file, its first row's
    double time0 = 0.0;        // the time of the file's first row
    CsvStretch stretch;
  };

  // Takes the next stretch while a slot is free for it, reads it, and joins every stretch that
  // is then next in turn; a worker never waits for another to finish reading.
  void Work() {
    std::vector<char> buffer;
    for (;;) {
      Slot* slot = nullptr;
      {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] {
          return m_stopped || m_next >= m_stretches ||
                 m_slots[m_next % m_slots.size()].state == Slot::State::kFree;
        });
        if (m_stopped || m_next >= m_stretches) return;
        slot = &m_slots[m_next % m_slots.size()];
        slot->index = m_next++;
        slot->state = Slot::State::kReading;
      }
      const uint64_t from = m_from + uint64_t(slot->index) * m_stretchBytes;
      const uint64_t to = std::min(from + m_stretchBytes, m_source.Size());
      try {
        ScanCsvStretch(m_source, m_table, from, to, m_keepSamples, buffer, slot->stretch);
      } catch (...) {
        Abandon(std::current_exception());
        return;
      }
      std::vector<Slot*> joined;
      {
        const std::lock_guard lock(m_mutex);
        slot->state = Slot::State::kRead;
        for (Slot* next = &m_slots[m_joined % m_slots.size()];
             !m_stopped && next->state == Slot::State::kRead && next->index == m_joined;
             next = &m_slots[m_joined % m_slots.size()]) {
          next->firstRow = m_rows.count;
          if (!Join(next->stretch)) {
            m_stopped = true;
            m_changed.notify_all();
            return;
          }
          next->time0 = m_rows.first;
          next->state = Slot::State::kJoined;
          joined.push_back(next);
          ++m_joined;
        }
      }
      for (Slot* done : joined) {
        CsvRateRange rates;
        rates.Add(done->stretch.times, done->firstRow, done->time0);
        const std::lock_guard lock(m_mutex);
        m_rows.rates.Join(rates);
        done->state = Slot::State::kFree;
        m_changed.notify_all();
      }
    }
  }

  // A failure that is no fault of the file's (memory ran out): the pass ends with it.
  void Abandon(std::exception_ptr failure) {
    const std::lock_guard lock(m_mutex);
    if (!m_failure) m_failure = failure;
    m_stopped = true;
    m_changed.notify_all();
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
    if (m_marks) m_marks->AddRows(int64_t(m_rows.count), stretch.from, stretch.starts);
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
    return CsvFaultMessage(m_source.Name(), line, reason);
  }

  std::string GapInWords(const CsvGapFound& gap, std::size_t line) const {
    std::string why = "which is not a finite number";
    if (std::isfinite(gap.value)) {
      const std::string& unit = m_table.units[gap.channel];
      why = "which is beyond the \xC2\xB1" + ShortCsvNumber(m_table.limits[gap.channel]) +
            (unit.empty() ? " that a sample without a unit" : " " + unit + " that a sample in " + unit) +
            " can reach";
    }
    const std::string where = " in column " + m_table.columns[gap.channel + 1] + " at line " +
                              std::to_string(line) + " (" + Quor::SecondsText(gap.time) + ")";
    if (gap.field.empty()) return "an empty cell" + where;
    return QuotedBytes(gap.field) + where + ", " + why;
  }

  const ByteSource& m_source;
  const CsvTable& m_table;
  const uint64_t m_from;
  const bool m_keepSamples;
  CsvRowMarks* const m_marks;
  const uint64_t m_stretchBytes;
  const std::size_t m_workers;
  std::size_t m_stretches = 0;

  std::mutex m_mutex;  // guards what follows
  std::condition_variable m_changed;  // a slot freed, or the pass stopped
  std::vector<Slot> m_slots;          // the stretch i in slot i % size
  std::size_t m_next = 0;             // the next stretch to take
  std::size_t m_joined = 0;           // stretches joined so far
  bool m_stopped = false;             // at the first fault or failure
  std::size_t m_lines;                // lines before the next stretch to join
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
