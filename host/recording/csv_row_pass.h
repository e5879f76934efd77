// The rows of a CSV recording after its line of names, read by several workers at once: the
// file is cut into stretches of bytes (csv_row_scan.h), each worker reads the next stretch not
// yet taken, and the stretches are joined strictly in file order. What the pass finds, and the
// first fault it stops at, are thus those of one reading from the first row to the last,
// whatever the number of workers or the length of the stretches: every row number, time check
// across the stretches' seams, mark, gap and message. The workers live for the pass alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "host/recording/byte_source.h"
#include "host/recording/csv_row_scan.h"
#include "host/recording/csv_stored_signal.h"

namespace PendrelHost {

// How the rows are read: the workers (0: one a processor) and the bytes of a stretch (at most
// kCsvLongestStretch), few enough that the stretches in hand at once take little memory.
struct CsvReading {
  std::size_t workers = 0;
  uint64_t stretchBytes = uint64_t(1) << 18;
};

// Whether the times of the rows can lie on one regular grid, decided without keeping them: each
// time after the first narrows the range of rates that put every time within half a sample of
// its grid point. The rows may come in any order of stretches.
class CsvRateRange {
 public:
  // The times of the rows from row `firstRow` on, of a file whose row 0 is at `time0`.
  void Add(std::span<const double> times, std::size_t firstRow, double time0);
  void Join(const CsvRateRange& other);
  // Lenient by a hair: a rate at the edge is settled by the exact check of every time.
  bool Admits(double rate) const {
    return rate >= m_low * (1 - 1e-9) && rate <= m_high * (1 + 1e-9);
  }

 private:
  double m_low = 0.0;
  double m_high = std::numeric_limits<double>::infinity();
};

// What the rows hold.
struct CsvRows {
  std::size_t count = 0;
  double first = 0.0;  // the time of the first row, in s
  double last = 0.0;   // the time of the last
  CsvRateRange rates;
  std::vector<std::vector<float>> samples;  // per channel, when they are kept
  std::size_t gapValues = 0;                // values read as gaps: `nan` and empty cells too
  std::string firstGap;                     // the first of them, in words
};

// Reads the rows of the lines that begin at byte `from` or later, after `linesBefore` lines;
// notes the place of every kRowsPerMark-th row in `marks` when given, and keeps the samples when
// asked to. Throws RecordingError naming the file and the line at the first fault.
CsvRows ReadCsvRows(const ByteSource& source, const CsvTable& table, uint64_t from,
                    std::size_t linesBefore, bool keepSamples, CsvRowMarks* marks,
                    const CsvReading& reading);

}  // namespace PendrelHost
