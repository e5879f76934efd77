// A channel of a CSV recording read from its file when it is asked for, a stretch at a time,
// instead of held in memory as values: a day at 1 kHz then costs memory only for where its rows
// lie. Text gives no row's place but by reading every row before it, so the reader marks the
// place of every kRowsPerMark-th row while it reads the file first (CsvRowMarks); a stretch is
// read from the mark before it, blank lines skipped as the reader skipped them, and each value
// read as the reader read it, a gap where the reader made one. The channels of one file share
// the open file and the marks for as long as the recording holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/recording/shared_bytes.h"
#include "host/recording/stored_samples.h"

namespace PendrelHost {

// Where the rows of a CSV file lie: the first byte of every kRowsPerMark-th row from the first
// (row 0 is the first row after the line of names), and the end of the rows.
struct CsvRowMarks {
  // Few enough rows that a short stretch is read without reading far past what it asks for.
  static constexpr int64_t kRowsPerMark = 128;

  std::vector<uint64_t> starts;
  uint64_t end = 0;
  int64_t rows = 0;

  // Notes the rows from `firstRow` on, starting at the bytes `from` + `rowStarts`; rows come in
  // order, each once.
  void AddRows(int64_t firstRow, uint64_t from, std::span<const uint32_t> rowStarts) {
    for (int64_t row = (kRowsPerMark - firstRow % kRowsPerMark) % kRowsPerMark;
         row < int64_t(rowStarts.size()); row += kRowsPerMark) {
      starts.push_back(from + rowStarts[std::size_t(row)]);
    }
    rows = firstRow + int64_t(rowStarts.size());
  }
};

class CsvStoredSignal : public StoredSamples {
 public:
  // Column `column` of the file (1 for the first channel), whose values beyond `limit` in
  // magnitude are gaps (sample_limit.h).
  CsvStoredSignal(std::shared_ptr<const SharedBytes> file,
                  std::shared_ptr<const CsvRowMarks> marks, std::size_t column, double limit)
      : m_file(std::move(file)), m_marks(std::move(marks)), m_column(column), m_limit(limit) {}

  int64_t Count() const override { return m_marks->rows; }
  // Throws RecordingError when the file was changed since it was opened.
  void Read(int64_t start, std::span<float> values) const override;

 private:
  // The column's number in the row that starts at `at`, read in place; returns where the next
  // line starts, or nullptr for a line that is not read so (a blank line, a last line without
  // its line end, a line that goes on past `end`), which Value then reads as a line.
  const char* ReadInPlace(const char* at, const char* end, double& number) const;
  // The sample of the column in a row read and checked when the file was opened.
  float Value(std::string_view line) const;
  // A gap for a number beyond the limit or not finite, as the reader made one.
  float Sample(double number) const;

  std::shared_ptr<const SharedBytes> m_file;
  std::shared_ptr<const CsvRowMarks> m_marks;
  std::size_t m_column;
  double m_limit;
};

}  // namespace PendrelHost
