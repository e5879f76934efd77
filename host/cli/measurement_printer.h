// The analysis's measurements as a person reads them (an aligned table, with units, each value
// as the host's measurement table shows it) or as a program reads them (CSV:
// measurement,value,unit, each number in its shortest exact form). An undefined measurement is
// a dash in the table and an empty cell in CSV.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/tabulon_measurements.h"

namespace PendrelHost {

void PrintMeasurementTable(const std::vector<Measurement>& measurements, std::FILE* out);
void PrintMeasurementCsv(const std::vector<Measurement>& measurements, std::FILE* out);
// The CSV rows of measurements taken at a point of a recording as it grows, after a first
// column with that time in seconds and a second with the time the beats found by then reach
// (time_s,beats_to_s,measurement,value,unit; empty without a beat); the header only when asked.
void PrintTimedMeasurementCsv(const std::vector<Measurement>& measurements, double seconds,
                              std::optional<double> beatsReach,
                              bool header, std::FILE* out);

// A measurement's value with its unit for a line of text ("828.1987 ms"); "-" when undefined.
std::string MeasurementText(const Measurement& measurement);

}  // namespace PendrelHost
