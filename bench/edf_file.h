// An EDF file of 16-bit samples in one-second data records, written from ADC values: the form in
// which sleep and EEG tools hand an ECG on.
#pragma once

#include <filesystem>
#include <vector>

namespace BenchSupport {

// Writes `path`; `gain` is ADC units per mV, and the ADC values lie within -32768 to 32767. The
// file holds `channels` signals, each a copy of the one written.
void WriteEdf16(const std::filesystem::path& path, const std::vector<int>& adc, int rate,
                double gain, int channels = 1);

// Writes `path`: the EDF file `source` with its data records `times` over, a recording that much
// longer, written without holding it.
void WriteRepeatedEdf(const std::filesystem::path& source, const std::filesystem::path& path,
                      int times);

}  // namespace BenchSupport
