// The largest magnitude a sample can have in a channel of a given unit. A value beyond it is no
// measurement any recorder makes (an overflow, a sentinel, a slip of a program that wrote the
// file), and a reader of text takes it for a missing sample, as it takes a value that is not a
// finite number. A voltage is limited to 1 kV, which no biopotential amplifier's input comes
// near; any other unit, or none, to 10^9 of it. Limits are in the unit itself (1e6 for mV).
#pragma once

#include <string_view>

namespace PendrelHost {

double SampleLimit(std::string_view unit);

// Whether `value` can be a sample of a channel whose limit is `limit`: finite and within it.
inline bool WithinSampleLimit(double value, double limit) {
  return value >= -limit && value <= limit;
}

}  // namespace PendrelHost
