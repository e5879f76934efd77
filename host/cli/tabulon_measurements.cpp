#include "host/cli/tabulon_measurements.h"

#include <algorithm>

#include "host/tabulon/measurement_table.h"

namespace PendrelHost {

namespace {

// The host fills these two with its own time of the document's positions, in seconds, and
// gives them no unit of their own.
constexpr const char* kHostTimes[] = {"Analysis Start", "Analysis End"};

bool IsHostTime(const std::string& name) {
  return std::any_of(std::begin(kHostTimes), std::end(kHostTimes),
                     [&](const char* time) { return name == time; });
}

std::optional<double> NumberOf(IQuorDataFunction* function) {
  std::optional<double> number;
  if (!function) return number;
  VARIANT value;
  VariantInit(&value);
  function->GetValue(&value);
  if (value.vt == VT_R8) number = value.dblVal;
  if (value.vt == VT_I4) number = value.lVal;
  VariantClear(&value);
  return number;
}

}  // namespace

bool HasRegion(const Rhyth::RhythAnalysisSetup& setup) {
  return setup.startRecord != kRecordEndOffset && setup.endRecord != kRecordEndOffset;
}

std::vector<Measurement> MeasureAnalysedRegion(HostedDocument& document,
                                               const Rhyth::RhythAnalysisSetup& setup) {
  if (!HasRegion(setup)) return {};
  MeasurementTable table(document, LONG(setup.sourceChannel));
  // The region's words go to the functions as they are: an end offset of the record's end and
  // the open end of sampling mean there what they mean to the analysis document.
  table.AddRow({"Analysis", {setup.startOffset, setup.startRecord},
                {setup.endOffset, setup.endRecord}});
  table.Evaluate();
  std::vector<Measurement> measurements;
  for (std::size_t column = 0; column < table.Columns().size(); ++column) {
    const MeasurementCell& cell = table.Cell(0, column);
    Measurement measurement{table.Columns()[column].name, cell.unit, cell.text, cell.unit,
                            NumberOf(table.Function(0, column))};
    if (!measurement.value) measurement.text.clear();
    if (measurement.unit.empty() && IsHostTime(measurement.name)) {
      measurement.unit = "s";
      // "General" shows the seconds as a number; a clock time needs no unit.
      if (measurement.text.find(':') == std::string::npos) measurement.textUnit = "s";
    }
    measurements.push_back(std::move(measurement));
  }
  return measurements;
}

}  // namespace PendrelHost
