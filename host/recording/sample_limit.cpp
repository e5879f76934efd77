/*
 * Maps a channel's unit to the largest sample magnitude it allows. A voltage unit gets 1 kV
 * expressed in that unit, and any other unit gets 1e9.
 */
#include "host/recording/sample_limit.h"

#include <array>

namespace PendrelHost {

namespace {

constexpr double kVoltageLimit = 1e3;  // V
constexpr double kOtherLimit = 1e9;    // of the unit

struct VoltageUnit {
  std::string_view unit;
  double perVolt;
};

constexpr std::array<VoltageUnit, 5> kVoltageUnits = {{
    {"V", 1.0}, {"mV", 1e3}, {"uV", 1e6}, {"\xC2\xB5V", 1e6}, {"nV", 1e9}}};

}  // namespace

double SampleLimit(std::string_view unit) {
  for (const VoltageUnit& voltage : kVoltageUnits) {
    // The match is exact and case-sensitive, so "mv" falls through to kOtherLimit. For example,
    // "mV" gives 1e3 * 1e3 = 1e6.
    if (unit == voltage.unit) return kVoltageLimit * voltage.perVolt;
  }
  return kOtherLimit;
}

}  // namespace PendrelHost
