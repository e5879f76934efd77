/*
 * Writes EDF files in two ways: WriteEdf16 builds a header from fixed-width fields and then
 * one-second data records from ADC values, and WriteRepeatedEdf copies an existing file's header
 * with its record count multiplied, followed by its data records repeated.
 */
#include "bench/edf_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace BenchSupport {

namespace {

// A header field: the text, left-aligned and padded with blanks to its width.
std::string Field(const std::string& text, std::size_t width) {
  // Cuts longer text to the width, then pads with blanks: "ECG" at width 16 becomes "ECG" and 13
  // blanks.
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

std::string Number(double value) {
  char text[32];
  // Field truncates anything past eight characters: -32768 / 200 prints "-163.84", one blank short
  // of the width.
  std::snprintf(text, sizeof text, "%.8g", value);
  return Field(text, 8);
}

}  // namespace

void WriteEdf16(const std::filesystem::path& path, const std::vector<int>& adc, int rate,
                double gain, int channels) {
  // Only whole seconds become records; a final part of fewer than `rate` samples is dropped.
  const std::size_t records = adc.size() / std::size_t(rate);
  // The digital range maps onto the physical one at `gain` units per mV, so each sample is its
  // ADC value.
  std::string header = Field("0", 8) + Field("X X X X", 80) + Field("Startdate X X X X", 80) +
                       Field("01.01.00", 8) + Field("00.00.00", 8) +
                       Number(256.0 * (channels + 1)) + Field("", 44) + Number(double(records)) +
                       Number(1) + Field(std::to_string(channels), 4);
  const auto each = [&](const std::string& field) {
    for (int channel = 0; channel < channels; ++channel) header += field;
  };
  each(Field("ECG", 16));
  each(Field("", 80));
  each(Field("mV", 8));
  each(Number(-32768 / gain));
  each(Number(32767 / gain));
  each(Number(-32768));
  each(Number(32767));
  each(Field("", 80));
  each(Number(rate));
  each(Field("", 32));
  std::ofstream out(path, std::ios::binary);
  out << header;
  std::string record;
  for (std::size_t first = 0; first < records * std::size_t(rate); first += std::size_t(rate)) {
    record.clear();
    for (std::size_t i = first; i < first + std::size_t(rate); ++i) {
      // The int16_t cast keeps the two's-complement bits, written low byte first: -1 gives bytes
      // FF FF.
      const auto sample = uint16_t(int16_t(adc[i]));
      record += char(sample & 0xFF);
      record += char(sample >> 8);
    }
    // Every channel's slot in a record gets the same second of samples.
    for (int channel = 0; channel < channels; ++channel) out << record;
  }
}

void WriteRepeatedEdf(const std::filesystem::path& source, const std::filesystem::path& path,
                      int times) {
  std::ifstream in(source, std::ios::binary);
  std::string fixed(256, '\0');
  in.read(fixed.data(), std::streamsize(fixed.size()));
  // Bytes 184 to 191 hold the header's length, and bytes 236 to 243 the record count: 86400
  // records times 7 becomes 604800.
  const std::size_t headerBytes = std::stoul(fixed.substr(184, 8));
  std::string header(headerBytes, '\0');
  in.seekg(0);
  in.read(header.data(), std::streamsize(header.size()));
  header.replace(236, 8, Number(std::stod(fixed.substr(236, 8)) * times));
  std::ofstream out(path, std::ios::binary);
  out << header;
  std::vector<char> block(std::size_t(1) << 24);
  for (int i = 0; i < times; ++i) {
    // The previous pass ends at end of file, and seekg fails until that state is cleared.
    in.clear();
    in.seekg(std::streamoff(headerBytes));
    // The gcount test also writes the last, partly filled block.
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0) {
      out.write(block.data(), in.gcount());
    }
  }
}

}  // namespace BenchSupport
