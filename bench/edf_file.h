// A one-channel EDF file of 16-bit samples in one-second data records, written from ADC values:
// the form in which sleep and EEG tools hand an ECG on.
#pragma once

#include <filesystem>
#include <vector>

namespace BenchSupport {

// Writes `path`; `gain` is ADC units per mV, and the ADC values lie within -32768 to 32767.
void WriteEdf16(const std::filesystem::path& path, const std::vector<int>& adc, int rate, double gain);

}  // namespace BenchSupport
