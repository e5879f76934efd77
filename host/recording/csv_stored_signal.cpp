#include "host/recording/csv_stored_signal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "host/recording/csv_number.h"
#include "host/recording/recording_error.h"
#include "host/recording/sample_limit.h"

namespace PendrelHost {

namespace {

// Bytes read from the file at once: enough that a long stretch costs few reads.
constexpr std::size_t kCsvBytesPerRead = std::size_t(1) << 20;

[[noreturn]] void FileChanged(const SharedBytes& file) {
  throw RecordingError(file.Name() +
                       ": the file was changed after it was opened; open it again to read it as "
                       "it is now");
}

// The first comma or line feed from `at` on, or `end`: eight bytes at a time while eight are
// left, each byte that is one found by subtracting one from its xor with it (the lowest such
// byte is found exactly; only bytes above it can be taken for one falsely).
const char* CommaOrLineEnd(const char* at, const char* end) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  for (; end - at >= 8; at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, at, 8);
    const uint64_t comma = word ^ (kOnes * ','), lineFeed = word ^ (kOnes * '\n');
    const uint64_t found = ((comma - kOnes) & ~comma & kHighs) | ((lineFeed - kOnes) & ~lineFeed & kHighs);
    if (found) return at + std::countr_zero(found) / 8;
  }
  while (at < end && *at != ',' && *at != '\n') ++at;
  return at;
}

}  // namespace

void CsvStoredSignal::Read(int64_t start, std::span<float> values) const {
  if (values.empty()) return;
  const CsvRowMarks& marks = *m_marks;
  const int64_t last = start + int64_t(values.size());
  int64_t row = start / CsvRowMarks::kRowsPerMark * CsvRowMarks::kRowsPerMark;
  uint64_t position = marks.starts.at(std::size_t(start / CsvRowMarks::kRowsPerMark));
  // A short stretch reads about its own rows, a long one a block at a time.
  const double rowBytes = double(marks.end - marks.starts.front()) / double(marks.rows);
  std::size_t want = std::min(kCsvBytesPerRead, std::size_t(rowBytes * double(last - row) * 1.1) + 256);
  std::vector<char> bytes;
  while (row < last) {
    const std::size_t size = std::size_t(std::min<uint64_t>(want, marks.end - position));
    bytes.resize(size);
    m_file->ReadUnchangedAt(position, bytes);
    const bool toTheEnd = position + size == marks.end;
    const char* at = bytes.data();
    const char* const end = at + size;
    while (row < last && at < end) {
      double number = 0.0;
      if (const char* const next = ReadInPlace(at, end, number)) {
        if (row >= start) values[std::size_t(row - start)] = Sample(number);
        ++row;
        at = next;
        continue;
      }
      const auto* newline = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
      if (!newline && !toTheEnd) break;  // read again from this line's start
      std::string_view line(at, std::size_t((newline ? newline : end) - at));
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      at = newline ? newline + 1 : end;
      if (IsBlankCsvLine(line)) continue;
      if (row >= start) values[std::size_t(row - start)] = Value(line);
      ++row;
    }
    const std::size_t used = std::size_t(at - bytes.data());
    if (row < last && toTheEnd && at == end) FileChanged(*m_file);  // fewer rows than marked
    if (used == 0) want *= 2;  // a line longer than the bytes read
    position += used;
  }
}

const char* CsvStoredSignal::ReadInPlace(const char* at, const char* end, double& number) const {
  for (std::size_t column = 0; column < m_column; ++column) {
    at = CommaOrLineEnd(at, end);
    if (at == end || *at != ',') return nullptr;
    ++at;
  }
  if (!ReadCsvFieldInPlace(at, end, number)) return nullptr;
  if (at < end && *at == '\n') return at + 1;
  if (end - at >= 2 && at[0] == '\r' && at[1] == '\n') return at + 2;
  if (at == end || *at != ',') return nullptr;
  const auto* newline = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
  return newline ? newline + 1 : nullptr;
}

float CsvStoredSignal::Sample(double number) const {
  return WithinSampleLimit(number, m_limit) ? static_cast<float>(number)
                                            : std::numeric_limits<float>::quiet_NaN();
}

float CsvStoredSignal::Value(std::string_view line) const {
  for (std::size_t column = 0; column < m_column; ++column) NextCsvField(line);
  const std::string_view field = NextCsvField(line);
  // An empty cell is a missing sample.
  if (TrimCsvBlanks(field).empty()) return std::numeric_limits<float>::quiet_NaN();
  const std::optional<double> value = CsvFieldNumber(field);
  if (!value) FileChanged(*m_file);
  return Sample(*value);
}

}  // namespace PendrelHost
