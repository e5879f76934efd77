/*
 * Formats measurements two ways: an aligned table whose column widths come from a first pass over
 * every name and value, and CSV rows built into one string and written with a single fputs. The
 * timed form puts its two time cells before each row. An undefined value is a dash in the table
 * and an empty cell in CSV.
 */
#include "host/cli/measurement_printer.h"

#include <algorithm>

#include "host/cli/csv_numbers.h"

namespace PendrelHost {

namespace {

constexpr char kUndefined[] = "-";

std::string TableValue(const Measurement& m) { return m.text.empty() ? kUndefined : m.text; }

// Display width of UTF-8 text: continuation bytes take no column.
std::size_t Columns(const std::string& text) {
  std::size_t n = 0;
  // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but one
  // column, so padding stays aligned.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Pad(const std::string& text, std::size_t width) {
  const std::size_t used = Columns(text);
  // Text already wider than the width gets no padding, so the count cannot wrap around.
  return text + std::string(used < width ? width - used : 0, ' ');
}

void PrintCsvRows(const std::vector<Measurement>& measurements, const std::string& prefix,
                  std::FILE* out) {
  std::string rows;
  for (const Measurement& m : measurements) {
    rows.append(prefix).append(m.name).push_back(',');
    // The exact number: a program reading the file may compare it.
    if (m.value) AppendShortest(rows, *m.value);
    rows.append(",").append(m.unit).push_back('\n');
  }
  std::fputs(rows.c_str(), out);
}

}  // namespace

std::string MeasurementText(const Measurement& measurement) {
  if (measurement.text.empty()) return kUndefined;
  return measurement.textUnit.empty() ? measurement.text
                                      : measurement.text + " " + measurement.textUnit;
}

void PrintMeasurementTable(const std::vector<Measurement>& measurements, std::FILE* out) {
  // Starting from the header widths keeps a column at least as wide as its header: names five
  // columns wide still get a column of eleven.
  std::size_t nameWidth = Columns("Measurement"), valueWidth = Columns("Value");
  for (const Measurement& m : measurements) {
    nameWidth = std::max(nameWidth, Columns(m.name));
    valueWidth = std::max(valueWidth, Columns(TableValue(m)));
  }
  std::fprintf(out, "%s  %*s  Unit\n", Pad("Measurement", nameWidth).c_str(), int(valueWidth),
               "Value");
  for (const Measurement& m : measurements) {
    // %*s right-aligns each value to the widest one; the two spaces before the unit appear only
    // when there is a unit.
    std::fprintf(out, "%s  %*s%s%s\n", Pad(m.name, nameWidth).c_str(), int(valueWidth),
                 TableValue(m).c_str(), m.textUnit.empty() ? "" : "  ", m.textUnit.c_str());
  }
}

void PrintMeasurementCsv(const std::vector<Measurement>& measurements, std::FILE* out) {
  std::fputs("measurement,value,unit\n", out);
  PrintCsvRows(measurements, "", out);
}

void PrintTimedMeasurementCsv(const std::vector<Measurement>& measurements, double seconds,
                              std::optional<double> beatsReach, bool header, std::FILE* out) {
  if (header) std::fputs("time_s,beats_to_s,measurement,value,unit\n", out);
  std::string times;
  AppendTime(times, seconds);
  times += ',';
  // Without a beat this cell stays empty; the comma after it comes from the prefix passed below.
  if (beatsReach) AppendTime(times, *beatsReach);
  PrintCsvRows(measurements, times + ",", out);
}

}  // namespace PendrelHost
