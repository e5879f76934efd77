#include "host/recording/csv_row_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>

#include "core/seconds_text.h"
#include "host/recording/csv_number.h"
#include "host/recording/line_reader.h"
#include "host/recording/message_bytes.h"
#include "host/recording/recording_error.h"
#include "host/recording/sample_limit.h"

namespace PendrelHost {

namespace {

// Bytes read past a stretch's end with its bytes, so that its last row is mostly read at once.
constexpr std::size_t kBytesPastTheStretch = 256;

// Thrown by the scanner at the first fault of its stretch, and caught where the scan began.
struct StretchFault {
  CsvFault fault;
};

// Reads one field's number in place, as CsvFieldNumber reads it. A field before the last is left
// past its comma; the last is left at its line end (LF, CR LF or the end of the text). False
// when the field is not a number, or the row ends before its last field or goes on after it.
bool RowValueEnds(const char*& at, const char* end, bool last) {
  if (last) return at == end || *at == '\n' || (*at == '\r' && at + 1 < end && at[1] == '\n');
  if (at == end || *at != ',') return false;
  ++at;
  return true;
}

bool ReadRowValue(const char*& at, const char* end, double& value, bool last) {
  return ReadCsvFieldInPlace(at, end, value) && RowValueEnds(at, end, last);
}

// The powers of ten a plain number's whole part stays below for its magnitude to lie within
// `limit`: the largest at most `limit`, or 0 for a limit below 1.
uint64_t WholeBelow(double limit) {
  if (!(limit >= 1.0)) return 0;
  uint64_t below = 1;
  while (below <= UINT64_MAX / 10 && double(below * 10) <= limit) below *= 10;
  return below;
}

class StretchScanner {
 public:
  StretchScanner(const CsvTable& table, bool keepSamples, CsvStretch& stretch)
      : m_table(table), m_keepSamples(keepSamples), m_stretch(stretch),
        m_values(table.limits.size()), m_within(table.limits.size()) {
    for (const double limit : table.limits) m_wholeBelow.push_back(WholeBelow(limit));
  }

  // Reads the rows of the lines in [block, end), a block of whole lines whose first byte is the
  // file's byte `first`, up to the first line that begins at `to` or later. Returns the bytes
  // read.
  std::size_t ReadLines(const char* block, const char* end, uint64_t first, uint64_t to) {
    const char* at = block;
    while (at < end && first + uint64_t(at - block) < to) {
      const char* const row = at;
      ++m_stretch.lines;
      if (ParseRow(at, end)) {
        const std::string_view line(row, std::size_t(at - row));
        if (at < end && *at == '\r') ++at;
        if (at < end) ++at;  // the line feed
        AddRow(line, first + uint64_t(row - block));
        continue;
      }
      const auto* newline = static_cast<const char*>(std::memchr(row, '\n', std::size_t(end - row)));
      at = newline ? newline + 1 : end;
      std::string_view line(row, std::size_t((newline ? newline : end) - row));
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!IsBlankCsvLine(line)) ReadRow(line, first + uint64_t(row - block));
    }
    return std::size_t(at - block);
  }

  [[noreturn]] void Fail(std::string reason) const {
    throw StretchFault{{std::move(reason), m_stretch.lines, false}};
  }

  // A line longer than any reader of lines takes, told before it is counted, as they tell it.
  [[noreturn]] void FailOnTheLongLine() const {
    throw StretchFault{{"the line is longer than " +
                            std::to_string(LineReader::kLongestLine >> 20) + " MB",
                        m_stretch.lines + 1, false}};
  }

 private:
  // The time and values of one row, read in place from `at` up to its line end.
  bool ParseRow(const char*& at, const char* end) {
    if (!ReadRowValue(at, end, m_time, false)) return false;
    for (std::size_t channel = 0; channel < m_values.size(); ++channel) {
      if (!CheckRowValue(at, end, channel, channel + 1 == m_values.size())) return false;
    }
    return true;
  }

  // Reads a value as ReadRowValue does and tells whether a sample can be it. A value not kept
  // needs no rounding when its whole part alone puts it within its channel's limit. An empty
  // cell is a missing sample, as the host's own CSV writes one.
  bool CheckRowValue(const char*& at, const char* end, std::size_t channel, bool last) {
    if (const char* cell = SkipCsvBlanks(at, end); RowValueEnds(cell, end, last)) {
      m_values[channel] = std::numeric_limits<double>::quiet_NaN();
      m_within[channel] = false;
      at = cell;
      return true;
    }
    if (!m_keepSamples) {
      const char* p = SkipCsvBlanks(at, end);
      if (p < end && *p == '+') ++p;
      PlainCsvNumber number;
      if (ReadPlainCsvNumber(p, end, number) && number.whole < m_wholeBelow[channel]) {
        at = SkipCsvBlanks(p, end);
        m_within[channel] = true;
        return RowValueEnds(at, end, last);
      }
    }
    if (!ReadRowValue(at, end, m_values[channel], last)) return false;
    m_within[channel] = WithinSampleLimit(m_values[channel], m_table.limits[channel]);
    return true;
  }

  // A row taken as a line: read, or refused saying what is wrong with it.
  void ReadRow(std::string_view line, uint64_t start) {
    const char* at = line.data();
    if (!ParseRow(at, line.data() + line.size())) RowError(line);
    AddRow(line, start);
  }

  void AddRow(std::string_view line, uint64_t start) {
    if (!std::isfinite(m_time)) NotANumber(NextCsvField(line), 0, " is not a time");
    if (!m_stretch.times.empty() && !(m_time > m_stretch.times.back())) {
      Fail(CsvTimesDoNotIncrease(m_time, m_stretch.times.back()));
    }
    if (m_stretch.times.empty()) m_stretch.firstRowLine = m_stretch.lines;
    m_stretch.times.push_back(m_time);
    m_stretch.starts.push_back(uint32_t(start - m_stretch.from));
    for (std::size_t channel = 0; channel < m_values.size(); ++channel) {
      const bool within = m_within[channel];
      if (!within) Gap(channel, m_values[channel], line);
      if (m_keepSamples) {
        m_stretch.samples[channel].push_back(within ? static_cast<float>(m_values[channel])
                                                    : std::numeric_limits<float>::quiet_NaN());
      }
    }
  }

  // A value no sample can be is a missing one, as `nan` and an empty cell are; all are counted,
  // and the first is kept for the note that tells of them.
  void Gap(std::size_t channel, double value, std::string_view line) {
    if (m_stretch.gapValues++ > 0) return;
    std::string_view rest = line, field;
    for (std::size_t column = 0; column <= channel + 1; ++column) field = NextCsvField(rest);
    m_stretch.firstGap =
        CsvGapFound{std::string(TrimCsvBlanks(field)), channel, value, m_time, m_stretch.lines};
  }

  [[noreturn]] void NotANumber(std::string_view field, std::size_t column, const char* what) const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the chain of + here.
    std::string reason = "'";
    reason.append(BytesInMessage(TrimCsvBlanks(field)))
        .append("' in column ")
        .append(BytesInMessage(m_table.columns[column]))
        .append(what);
    Fail(reason);
  }

  [[noreturn]] void RowError(std::string_view line) const {
    if (line.find('\r') != std::string_view::npos) Fail(kCarriageReturnAlone);
    const std::size_t fields = CsvFieldCount(line);
    if (fields != m_table.columns.size()) {
      Fail("expected " + std::to_string(m_table.columns.size()) + " values, found " +
           std::to_string(fields));
    }
    std::string_view rest = line;
    for (std::size_t column = 0; column < fields; ++column) {
      const std::string_view field = NextCsvField(rest);
      if (!CsvFieldNumber(field)) NotANumber(field, column, " is not a number");
    }
    Fail("the row cannot be read");
  }

  const CsvTable& m_table;
  const bool m_keepSamples;
  CsvStretch& m_stretch;
  double m_time = 0.0;              // of the row being read
  std::vector<double> m_values;     // of the row being read, per channel, where read
  std::vector<char> m_within;       // whether a sample can be each
  std::vector<uint64_t> m_wholeBelow;  // per channel (WholeBelow)
};

// Where the first line that begins at `from` or later begins (`to` or later when none begins
// before `to`): a line begun before `from` is read by the stretch before.
uint64_t FirstLineFrom(const ByteSource& source, uint64_t from, uint64_t to,
                       std::vector<char>& buffer) {
  if (from == 0) return 0;
  // A line begins in [from, to) where the line before ends in [from - 1, to - 1).
  uint64_t at = from - 1;
  constexpr std::size_t kLookingBytes = 4096;
  if (buffer.size() < kLookingBytes) buffer.resize(kLookingBytes);
  while (at + 1 < to) {
    const std::size_t looking = std::size_t(std::min<uint64_t>(kLookingBytes, to - 1 - at));
    const std::size_t read = source.ReadAt(at, std::span(buffer.data(), looking));
    if (read == 0) return to;
    if (const void* newline = std::memchr(buffer.data(), '\n', read)) {
      return at + uint64_t(static_cast<const char*>(newline) - buffer.data()) + 1;
    }
    at += read;
  }
  return to;
}

// Reads the stretch's lines a block at a time; a line longer than the block is read again
// whole, in a larger one, up to the longest line any reader of lines takes.
void ScanLines(const ByteSource& source, uint64_t from, uint64_t to, std::vector<char>& buffer,
               StretchScanner& scanner) {
  const uint64_t size = source.Size();
  uint64_t at = FirstLineFrom(source, from, to, buffer);
  std::size_t want = 0;
  while (at < to && at < size) {
    want = std::max(want, std::size_t(std::min<uint64_t>(to - at + kBytesPastTheStretch,
                                                         LineReader::kLongestLine)));
    if (buffer.size() < want) buffer.resize(want);
    const std::size_t read = source.ReadAt(at, std::span(buffer.data(), want));
    if (read == 0) return;  // the file is shorter than when it was opened
    const char* const block = buffer.data();
    const char* end = block + read;
    // Fewer bytes than asked for: the end of the file, as it is now.
    const bool toTheEnd = at + read >= size || read < want;
    const auto* newline = static_cast<const char*>(::memrchr(block, '\n', read));
    if (!newline) {
      if (read >= LineReader::kLongestLine) scanner.FailOnTheLongLine();
      if (!toTheEnd) {
        want = std::min(want * 2, LineReader::kLongestLine);
        continue;
      }
    } else if (!toTheEnd) {
      end = newline + 1;
    }
    at += scanner.ReadLines(block, end, at, to);
    want = 0;
  }
}

}  // namespace

void ScanCsvStretch(const ByteSource& source, const CsvTable& table, uint64_t from, uint64_t to,
                    bool keepSamples, std::vector<char>& buffer, CsvStretch& stretch) {
  stretch.from = from;
  stretch.lines = stretch.firstRowLine = stretch.gapValues = 0;
  stretch.times.clear();
  stretch.starts.clear();
  stretch.samples.resize(keepSamples ? table.limits.size() : 0);
  for (std::vector<float>& samples : stretch.samples) samples.clear();
  stretch.firstGap.reset();
  stretch.fault.reset();
  StretchScanner scanner(table, keepSamples, stretch);
  try {
    ScanLines(source, from, to, buffer, scanner);
  } catch (const StretchFault& fault) {
    stretch.fault = fault.fault;
  } catch (const RecordingError& error) {
    stretch.fault = CsvFault{error.what(), 0, true};
  }
}

std::string CsvFaultMessage(const std::string& file, std::size_t line, const std::string& reason) {
  return file + (line ? ":" + std::to_string(line) : "") + ": " + reason;
}

std::string ShortCsvNumber(double number) {
  std::ostringstream text;
  text << number;
  return text.str();
}

std::string CsvTimesDoNotIncrease(double time, double before) {
  return "the times do not increase: " + Quor::SecondsText(time) + " follows " +
         Quor::SecondsText(before);
}

}  // namespace PendrelHost
