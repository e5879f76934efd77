#include "bench/edf_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace BenchSupport {

namespace {

// A header field: the text, left-aligned and padded with blanks to its width.
std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return Field(text, 8);
}

}  // namespace

void WriteEdf16(const std::filesystem::path& path, const std::vector<int>& adc, int rate, double gain) {
  const std::size_t records = adc.size() / std::size_t(rate);
  // The digital range maps onto the physical one at `gain` units per mV, so each sample is its
  // ADC value.
  const std::string header = Field("0", 8) + Field("X X X X", 80) + Field("Startdate X X X X", 80) +
                             Field("01.01.00", 8) + Field("00.00.00", 8) + Number(512) + Field("", 44) +
                             Number(double(records)) + Number(1) + Field("1", 4) + Field("ECG", 16) +
                             Field("", 80) + Field("mV", 8) + Number(-32768 / gain) + Number(32767 / gain) +
                             Number(-32768) + Number(32767) + Field("", 80) + Number(rate) + Field("", 32);
  std::string bytes;
  bytes.reserve(records * std::size_t(rate) * 2);
  for (std::size_t i = 0; i < records * std::size_t(rate); ++i) {
    const auto sample = uint16_t(int16_t(adc[i]));
    bytes += char(sample & 0xFF);
    bytes += char(sample >> 8);
  }
  std::ofstream(path, std::ios::binary) << header << bytes;
}

}  // namespace BenchSupport
