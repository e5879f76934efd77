#include "host/cli/calculated_channel_printer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "host/calc/channel_calculations.h"
#include "host/cli/csv_numbers.h"

namespace PendrelHost {

namespace {

// The shortest text of a stored value that a 16-bit sample of the scaling reads back as the same
// value: 62.2425 rather than the 62.24249999999999 that the sample's division leaves. A value
// of no sample (none) is an empty text.
std::string SampleText(double value, const PendrelOutputScaling& scaling) {
  if (!std::isfinite(value)) return {};
  constexpr int kMostDigits = 17;
  char text[64];
  for (int digits = 1; digits < kMostDigits; ++digits) {
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    double read = 0;
    std::from_chars(text, written.ptr, read);
    if (StoredValue(read, scaling) == value) return std::string(text, written.ptr);
  }
  std::string exact;
  AppendShortest(exact, value);
  return exact;
}

}  // namespace

void PrintCalculatedChannel(DataDocument& document, std::string_view name, const TimeRange& range,
                            std::FILE* out) {
  const std::vector<CalculatedPoint> points = CalculatedChannelValues(document, name);
  const CalculatedChannel* calculated = FindCalculatedChannel(document, name);
  // A channel without an output yet holds its values unscaled.
  const PendrelOutputScaling scaling = calculated && calculated->Output()
                                           ? calculated->Output()->scaling
                                           : PendrelOutputScaling{1, 0};
  std::string lines = "record,tick,time_s,value\n";
  for (const CalculatedPoint& point : points) {
    if (point.time < range.from || point.time >= range.to) continue;
    lines += std::to_string(point.record) + ',' + std::to_string(point.tick) + ',';
    AppendTime(lines, point.time);
    lines += ',' + SampleText(point.value, scaling) + '\n';
  }
  std::fwrite(lines.data(), 1, lines.size(), out);
}

}  // namespace PendrelHost
