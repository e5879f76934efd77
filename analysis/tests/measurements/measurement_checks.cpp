/*
 * Checks a measurement table row against the analysis engine. For a selection, a separate engine
 * is run over a clone of the document's settings limited to that selection. Each statistic
 * column's cell is then compared with the engine's figure times the column's scale, and with its
 * unit, variant type and number format. For a second check, the settings, the engine's beat times,
 * intervals and changes, and every column's raw value go to a temporary text file that a Python
 * script using numpy and scipy reads. The script's exit status decides the result. AnalyseAlone
 * must fill an AloneAnalysis before ExpectTheEnginesValues or AgreesWithNumpyAndScipy read it.
 */
#include "analysis/tests/measurements/measurement_checks.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/document/document.h"
#include "analysis/settings/change_flags.h"

namespace MeasurementTest {

namespace {

// Both the availability check and the script run use this interpreter path, so when it is absent
// the check reports why and callers can skip.
constexpr const char* kPython = "/usr/bin/python3";

// Runs a command, gives its exit status and what it printed.
int Run(const std::string& command, std::string& output) {
  // Standard error is sent into the same pipe, so a failing command's message lands in output,
  // which the assertion results carry.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // -1 marks a pipe that could not be opened; callers treat any nonzero status as failure.
  if (!pipe) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return pclose(pipe);
}

// %.17g gives enough significant digits for a double to read back as the same value, so the script
// sees the engine's exact numbers; 0.1, for example, prints as 0.10000000000000001.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One statistic column: the name it is looked up by, the unit and number format its cell must
// report, and the variant type its value comes back in.
struct ColumnCase {
  const char* name;
  const char* unit;
  const char* format;
  VARTYPE type;
  // The engine's value before the table's scaling.
  std::function<double(const Rhyth::AnalysisEngine&)> value;
  // Multiplier from the engine's figure to the table's: 1e3 turns seconds into ms and 1e6 seconds
  // squared into ms², so a mean RR of 0.8 s is expected as 800.
  double scale;
};

// Shorthands that keep each column's lambda on one line.
const Rhyth::TimeDomainStatistics& T(const Rhyth::AnalysisEngine& e) { return e.TimeDomain(); }
const Rhyth::Spectrum& S(const Rhyth::AnalysisEngine& e) { return e.SpectrumResults(); }

// Built once on first use and returned by reference. It covers all 25 columns after the two region
// times, in the table's order, though lookups go by name. The share columns derive from the
// powers: percent of total, or normalized units over total minus VLF. For example, lf 300, hf 200,
// vlf 100 and total 600 give LF 50 %, LF nu 60 and LF/HF 1.5.
const std::vector<ColumnCase>& StatisticColumns() {
  static const std::vector<ColumnCase> cases = {
      {"Total Beats", "", "General", VT_I4,
       [](auto& e) { return double(e.NormalCount() + e.EctopicCount()); }, 1},
      {"Normal Beats", "", "General", VT_I4, [](auto& e) { return double(e.NormalCount()); }, 1},
      {"Ectopic Beats", "", "General", VT_I4, [](auto& e) { return double(e.EctopicCount()); }, 1},
      {"Average RR", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).MeanRR(); }, 1e3},
      {"Median RR", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).medianRR; }, 1e3},
      {"SDRR", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).SDRR(); }, 1e3},
      {"CVRR", "", "0.0###", VT_R8, [](auto& e) { return T(e).CVRR(); }, 1},
      {"Average Rate", "BPM", "0.0###", VT_R8, [](auto& e) { return T(e).MeanRate(); }, 1},
      {"SD Rate", "BPM", "0.0###", VT_R8, [](auto& e) { return T(e).SDRate(); }, 1},
      {"SDSD", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).SDSD(); }, 1e3},
      {"RMSSD", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).RMSSD(); }, 1e3},
      {"pRRx", "%", "0.0###", VT_R8, [](auto& e) { return T(e).PRRx(); }, 1},
      {"SD1", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).SD1(); }, 1e3},
      {"SD2", "ms", "0.0###", VT_R8, [](auto& e) { return T(e).SD2(); }, 1e3},
      {"SDARR", "ms", "0.0###", VT_R8, [](auto& e) { return e.Segments().SDARR(); }, 1e3},
      {"Total Power", "ms\u00B2", "0.0###", VT_R8, [](auto& e) { return S(e).total; }, 1e6},
      {"VLF Power", "ms\u00B2", "0.0###", VT_R8, [](auto& e) { return S(e).vlf; }, 1e6},
      {"VLF Power (%)", "", "0.0###", VT_R8,
       [](auto& e) { return 100 * S(e).vlf / S(e).total; }, 1},
      {"LF Power", "ms\u00B2", "0.0###", VT_R8, [](auto& e) { return S(e).lf; }, 1e6},
      {"LF Power (%)", "", "0.0###", VT_R8, [](auto& e) { return 100 * S(e).lf / S(e).total; }, 1},
      {"LF Power (nu)", "", "0.0###", VT_R8,
       [](auto& e) { return 100 * S(e).lf / (S(e).total - S(e).vlf); }, 1},
      {"HF Power", "ms\u00B2", "0.0###", VT_R8, [](auto& e) { return S(e).hf; }, 1e6},
      {"HF Power (%)", "", "0.0###", VT_R8, [](auto& e) { return 100 * S(e).hf / S(e).total; }, 1},
      {"HF Power (nu)", "", "0.0###", VT_R8,
       [](auto& e) { return 100 * S(e).hf / (S(e).total - S(e).vlf); }, 1},
      {"LF/HF", "", "0.0###", VT_R8, [](auto& e) { return S(e).lf / S(e).hf; }, 1},
  };
  return cases;
}

}  // namespace

// For each statistic, finds its column by name, scales the engine's figure to table units and
// checks the cell. A NaN expectation must be a failed, empty cell with no raw value. Otherwise the
// cell must succeed with the column's variant type and format, a value equal to the expected one
// within EXPECT_DOUBLE_EQ's few ulps, and non-empty text.
void ExpectTheEnginesValues(const PendrelHost::MeasurementTable& table, std::size_t row,
                            const AloneAnalysis& alone) {
  for (const ColumnCase& c : StatisticColumns()) {
    SCOPED_TRACE(c.name);
    const std::size_t column = table.ColumnOf(c.name);
    // ASSERT returns from the whole function, so one missing column also ends the checks of every
    // later column.
    ASSERT_NE(column, std::string_view::npos);
    const PendrelHost::MeasurementCell& cell = table.Cell(row, column);
    const double expected = c.value(alone.engine) * c.scale;
    EXPECT_EQ(cell.unit, c.unit);
    if (std::isnan(expected)) {
      // A figure the engine leaves undefined (SDARR of a minute) is an empty cell.
      EXPECT_NE(cell.result, S_OK);
      EXPECT_FALSE(RawValue(table, row, column));
      EXPECT_TRUE(cell.text.empty());
      continue;
    }
    EXPECT_EQ(cell.result, S_OK);
    VARIANT value;
    VariantInit(&value);
    // This read only looks at the variant's type; the number itself is compared through RawValue.
    table.Function(row, column)->GetValue(&value);
    EXPECT_EQ(value.vt, c.type);
    IQuorString* format = nullptr;
    table.Function(row, column)->GetNumberFormat(0, 0, &format);
    Quor::String formatText;
    formatText.Adopt(format);
    EXPECT_EQ(formatText.ToUtf8String(), c.format);
    // An infinite expectation, such as LF/HF with zero HF power but some LF power, ends the checks
    // here instead of being compared.
    ASSERT_TRUE(std::isfinite(expected));
    EXPECT_DOUBLE_EQ(*RawValue(table, row, column), expected);
    EXPECT_FALSE(cell.text.empty());
  }
}

// Clones the document's settings and restricts analysis to the selection: selectionOnly is set and
// the region is built from the selection's start and end offset and record. The engine then runs
// with every change flag set. The interval count it returns is kept in alone.intervals for callers
// to check.
void AnalyseAlone(Rhyth::Document& document, const PendrelHost::MeasurementSelection& selection,
                  AloneAnalysis& alone) {
  alone.settings.Attach(document.GetSettings().Clone());
  alone.settings->source.selectionOnly = 1;
  alone.settings->analysis.region = {selection.start.offset, selection.start.record,
                                     selection.end.offset, selection.end.record};
  alone.intervals = alone.engine.AnalyseRange(Rhyth::kChangeEverything, document.DataSource(),
                                              *alone.settings.Get(),
                                              document.Detector().GetFiducialChannel());
}

// Only an 8-byte real or a 4-byte integer counts as a value; any other variant type gives nullopt.
// Integers widen to double, so Total Beats reads back as, say, 120.0.
std::optional<double> RawValue(const PendrelHost::MeasurementTable& table, std::size_t row,
                               std::size_t column) {
  VARIANT value;
  VariantInit(&value);
  table.Function(row, column)->GetValue(&value);
  std::optional<double> number;
  if (value.vt == VT_R8) number = value.dblVal;
  if (value.vt == VT_I4) number = value.lVal;
  // Frees whatever the variant holds once the number has been copied out.
  VariantClear(&value);
  return number;
}

// Returns an empty string when the reference check can run, otherwise the reason, which the table
// test passes to GTEST_SKIP.
std::string ReferenceCheckUnavailable() {
  if (!std::filesystem::exists(kPython)) return std::string(kPython) + " is absent";
  std::string output;
  // Importing both modules in a one-line script shows whether they are installed, and its error
  // output becomes part of the reason.
  if (Run(std::string(kPython) + " -c 'import numpy, scipy.signal'", output) != 0) {
    return "numpy or scipy is missing from " + std::string(kPython) + ": " + output;
  }
  return {};
}

// Writes the line-oriented input the script reads. First comes one settings line: pRRx threshold,
// SDARR segment length, region start and end, maximum frequency, frequency count, window, then the
// six band edges. Then one beat line per interval with its time, RR and change of RR. Last, one
// value line per column with the column class's internal name, followed by the raw value only when
// the cell has one.
void WriteCheckInput(std::ostream& out, const PendrelHost::MeasurementTable& table,
                     std::size_t row, const AloneAnalysis& alone, double regionStart,
                     double regionEnd) {
  const Rhyth::Settings& s = *alone.settings.Get();
  out << "settings " << Number(s.analysis.prrxThreshold) << ' '
      << Number(s.analysis.sdarrSegmentLength) << ' ' << Number(regionStart) << ' '
      << Number(regionEnd) << ' ' << Number(s.spectrum.maxFrequency) << ' '
      << s.spectrum.frequencyCount << ' ' << s.spectrum.window;
  for (double edge : {s.spectrum.vlfLow, s.spectrum.vlfHigh, s.spectrum.lfLow,
                      s.spectrum.lfHigh, s.spectrum.hfLow, s.spectrum.hfHigh}) {
    out << ' ' << Number(edge);
  }
  out << '\n';
  const Rhyth::AnalysisEngine& e = alone.engine;
  // The beat time, interval and change arrays are indexed alike, bounded by the interval count.
  for (DWORD i = 0; i < e.RRIntervals().GetCount(); ++i) {
    out << "beat " << Number(e.BeatTimes()[i]) << ' ' << Number(e.RRIntervals()[i]) << ' '
        << Number(e.DeltaRR()[i]) << '\n';
  }
  for (std::size_t column = 0; column < table.Columns().size(); ++column) {
    IQuorString* name = nullptr;
    table.Columns()[column].classObject->GetClassName(&name);
    Quor::String internal;
    internal.Adopt(name);
    out << "value " << internal.ToUtf8String();
    if (const auto value = RawValue(table, row, column)) out << ' ' << Number(*value);
    out << '\n';
  }
}

testing::AssertionResult RunCheckScript(const std::string& script,
                                        const std::filesystem::path& file) {
  std::string output;
  const int status = Run(std::string(kPython) + ' ' + script + ' ' + file.string(), output);
  // The temporary file is removed before the status is looked at, whether the script passed or
  // not; its output is attached to the result either way.
  std::filesystem::remove(file);
  if (status == 0) return testing::AssertionSuccess() << output;
  return testing::AssertionFailure() << output;
}

testing::AssertionResult AgreesWithNumpyAndScipy(const PendrelHost::MeasurementTable& table,
                                                 std::size_t row, const AloneAnalysis& alone,
                                                 double regionStart, double regionEnd) {
  // The process id in the name keeps test processes running at the same time from writing the same
  // file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("rhyth_measurements_" + std::to_string(getpid()) + ".txt");
  {
    // The stream lives in its own scope, so it is closed and flushed before the script opens the
    // file.
    std::ofstream out(file);
    WriteCheckInput(out, table, row, alone, regionStart, regionEnd);
  }
  return RunCheckScript(MEASUREMENT_CHECK_SCRIPT, file);
}

// A selection from offset 0 of record 0 to that record's tick count, labelled "whole record"; 120
// s at 250 ticks per second ends at offset 30000.
PendrelHost::MeasurementSelection WholeRecord(const PendrelHost::HostedDocument& document) {
  const LONG ticks = LONG(document.Data().Source().TickCount(0));
  return {"whole record", {0, 0}, {ticks, 0}};
}

}  // namespace MeasurementTest
