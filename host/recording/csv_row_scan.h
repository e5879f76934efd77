// One stretch of the rows of a CSV recording, read on its own: the lines that begin within a
// range of the file's bytes, each row parsed and checked as far as its stretch alone can tell.
// Several workers read the stretches of one file at once; csv_row_pass.h joins what they found,
// in file order, into what one reading from the first row to the last finds. A worker owns its
// CsvStretch and reads stretch after stretch into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/recording/byte_source.h"

namespace PendrelHost {

// What the line of names tells of the rows after it.
struct CsvTable {
  std::vector<std::string> columns;  // time_s, then one per channel
  std::vector<std::string> units;    // of each channel, "" for none
  std::vector<double> limits;        // of each channel's samples (sample_limit.h)
};

// A value that no sample can be and that is not `nan`: the first is told in the note on gaps.
struct CsvGapFound {
  std::string field;  // as written, without the blanks around it; empty for an empty cell
  std::size_t channel = 0;
  double value = 0.0;
  double time = 0.0;      // of its row, in s
  std::size_t line = 0;   // within the stretch, from 1
};

// What ends the reading of a file: why, and on which line of the stretch (from 1).
struct CsvFault {
  std::string reason;
  std::size_t line = 0;
  bool named = false;  // the reason is a whole message that names the file (a failed read)
};

struct CsvStretch {
  uint64_t from = 0;              // the first byte of the stretch
  std::size_t lines = 0;          // begun in the stretch, blank ones too (up to a fault)
  std::size_t firstRowLine = 0;   // the line of its first row, within the stretch
  std::vector<double> times;      // of its rows, in s, each after the one before
  std::vector<uint32_t> starts;   // the first byte of each row, from `from`
  std::vector<std::vector<float>> samples;  // per channel, a gap as NaN, when they are kept
  std::size_t gapValues = 0;      // values read as gaps: `nan`, empty cells and those no signal holds
  std::optional<CsvGapFound> firstGap;
  std::optional<CsvFault> fault;  // the first; the rows before it are kept
};

// Reads into `stretch` the lines of `source` that begin at a byte in [from, to), where `from`
// lies after the line of names and `to` at most kCsvLongestStretch past it; a line begun before `from` belongs to the stretch before. A row
// is checked against the rows before it in the stretch; its first row, against the rows before
// the stretch when the stretches are joined. `buffer` is the worker's, kept between stretches.
constexpr uint64_t kCsvLongestStretch = uint64_t(1) << 30;
void ScanCsvStretch(const ByteSource& source, const CsvTable& table, uint64_t from, uint64_t to,
                    bool keepSamples, std::vector<char>& buffer, CsvStretch& stretch);

// A fault of the file in words: its name, the line (when known, from 1) and why.
std::string CsvFaultMessage(const std::string& file, std::size_t line, const std::string& reason);

// Six significant digits, as times and limits are told.
std::string ShortCsvNumber(double number);

// Why a row whose time is `time` cannot follow one whose time is `before`.
std::string CsvTimesDoNotIncrease(double time, double before);

// Why a line that holds a carriage return (CR) not followed by a line feed cannot be read: files
// whose lines end in CR alone are read as one long line.
inline constexpr char kCarriageReturnAlone[] =
    "a carriage return (CR) stands within the line: lines end in a line feed (LF) or in CR LF, "
    "not in CR alone";

}  // namespace PendrelHost
