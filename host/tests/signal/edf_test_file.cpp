/*
 * Builds test files in three layouts. WriteEdf and WriteGdf map physical values onto 16-bit
 * digital samples over the full int16 range, write a header, then one-second data records through
 * WriteRecord. EdfBytes instead returns in memory an EDF or BDF image of digital samples given as
 * stored, 2 or 3 bytes each. The record count comes from the first channel or signal alone, so
 * every other one must hold as many whole records. Header fields are either text padded with
 * spaces by Field or, for GDF, binary values placed at fixed offsets by Put.
 */
#include "host/tests/signal/edf_test_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace PendrelHost::Testing {

namespace {

// Every channel's physical range is mapped onto these limits, and the EDF and GDF headers declare
// them as each channel's digital range.
constexpr int kDigitalMinimum = -32768;
constexpr int kDigitalMaximum = 32767;

// A header field: the text, left-aligned and padded with spaces to its width.
std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// %g keeps six significant digits, so a limit such as 1234567.5 comes out as 1.23457e+06; Field
// then cuts anything wider than the field. Example: 256.0 * 3 gives "768", padded to 8.
std::string Number(double value, std::size_t width) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return Field(text, width);
}

// Up to eight digits, which an 8-character field holds: BDF's 24-bit limits need seven.
std::string ExactNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return Field(text, 8);
}

// Linear map from the physical range onto the digital one: the scale is 65535 over the physical
// span. Example: physical -100..100 gives 327.675; the value 0 gives -32768 + 100 * 327.675 =
// -0.5, which lround rounds away from zero to -1. The physical minimum gives -32768 and the
// maximum 32767.
int16_t Digital(const EdfChannel& channel, std::size_t sample) {
  const double scale =
      (kDigitalMaximum - kDigitalMinimum) / (channel.physicalMaximum - channel.physicalMinimum);
  return static_cast<int16_t>(
      std::lround(kDigitalMinimum + (channel.values[sample] - channel.physicalMinimum) * scale));
}

// A rate of 0 means the channel follows the file's rate.
int RateOf(const EdfChannel& channel, int sampleRate) { return channel.rate ? channel.rate : sampleRate; }

// One data record: each channel's samples in turn, 16 bits, low byte first.
void WriteRecord(std::ofstream& file, const std::vector<EdfChannel>& channels, std::size_t record,
                 int sampleRate) {
  // Each channel contributes `rate` samples to the record, read from record * rate on; at 100 Hz
  // record 2 reads values 200 to 299.
  for (const EdfChannel& channel : channels) {
    const int rate = RateOf(channel, sampleRate);
    for (int i = 0; i < rate; ++i) {
      const int16_t digital =
          Digital(channel, record * static_cast<std::size_t>(rate) + std::size_t(i));
      // Bytes are taken by shifting, so the order is low byte first whatever the host's byte
      // order.
      const char bytes[2] = {static_cast<char>(digital & 0xFF),
                             static_cast<char>((digital >> 8) & 0xFF)};
      file.write(bytes, 2);
    }
  }
}

// memcpy writes the value in host byte order, so the fields are little-endian only on a
// little-endian host; offset plus sizeof value must stay inside the string.
template <typename T>
void Put(std::string& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace

void WriteEdf(const std::filesystem::path& path, int sampleRate, const std::vector<EdfChannel>& channels) {
  // Integer division drops a partial record: 250 values at 100 Hz give 2 records, and the last 50
  // values are never written.
  const std::size_t records =
      channels.front().values.size() / static_cast<std::size_t>(RateOf(channels.front(), sampleRate));
  // The fixed 256-byte part: version, patient, recording, start date and time, header size,
  // reserved, record count, record duration in seconds, signal count. The header size is 256 bytes
  // per channel plus 256, so two channels give 768.
  std::string header = Field("0", 8) + Field("X X X X", 80) + Field("Startdate 02-MAR-2021 X X X", 80) +
                       Field("02.03.21", 8) + Field("10.20.30", 8) + Number(256.0 * (channels.size() + 1), 8) +
                       Field("", 44) + Number(static_cast<double>(records), 8) + Field("1", 8) +
                       Number(static_cast<double>(channels.size()), 4);
  // Each per-signal field holds every channel's entry in turn, so one call appends a whole field
  // before the next begins; the calls below fix that order, and their widths add up to 256 bytes
  // per channel.
  const auto each = [&](auto field) {
    for (const EdfChannel& channel : channels) header += field(channel);
  };
  each([](const EdfChannel& c) { return Field(c.label, 16); });
  each([](const EdfChannel&) { return Field("", 80); });
  each([](const EdfChannel& c) { return Field(c.unit, 8); });
  each([](const EdfChannel& c) { return Number(c.physicalMinimum, 8); });
  each([](const EdfChannel& c) { return Number(c.physicalMaximum, 8); });
  each([](const EdfChannel&) { return Number(kDigitalMinimum, 8); });
  each([](const EdfChannel&) { return Number(kDigitalMaximum, 8); });
  each([](const EdfChannel&) { return Field("", 80); });
  // With one-second records the samples per record equal the samples per second.
  each([&](const EdfChannel& c) { return Number(RateOf(c, sampleRate), 8); });
  each([](const EdfChannel&) { return Field("", 32); });

  // Opened in binary mode, so no newline translation touches the sample bytes.
  std::ofstream file(path, std::ios::binary);
  file << header;
  for (std::size_t record = 0; record < records; ++record) {
    WriteRecord(file, channels, record, sampleRate);
  }
}

std::string EdfBytes(int bytesPerSample, double recordSeconds,
                     const std::vector<DigitalSignal>& signals) {
  // Counted from the first signal only, as in WriteEdf.
  const std::size_t records =
      signals.front().samples.size() / std::size_t(signals.front().samplesPerRecord);
  // BDF gets its identification bytes and "24BIT" in the reserved field, EDF gets "0" and blanks;
  // ExactNumber is used throughout so that 24-bit limits and record counts are written without %g
  // rounding.
  std::string bytes = (bytesPerSample == 3 ? std::string("\377BIOSEMI") : Field("0", 8)) +
                      Field("X X X X", 80) + Field("Startdate 02-MAR-2021 X X X", 80) +
                      Field("02.03.21", 8) + Field("10.20.30", 8) +
                      ExactNumber(256.0 * double(signals.size() + 1)) +
                      Field(bytesPerSample == 3 ? "24BIT" : "", 44) + ExactNumber(double(records)) +
                      ExactNumber(recordSeconds) + Field(std::to_string(signals.size()), 4);
  const auto each = [&](auto field) {
    for (const DigitalSignal& signal : signals) bytes += field(signal);
  };
  each([](const DigitalSignal& s) { return Field(s.label, 16); });
  each([](const DigitalSignal&) { return Field("", 80); });
  each([](const DigitalSignal&) { return Field("uV", 8); });
  each([](const DigitalSignal& s) { return ExactNumber(s.physicalMinimum); });
  each([](const DigitalSignal& s) { return ExactNumber(s.physicalMaximum); });
  // The digital limits come from each signal rather than the fixed int16 range, so tests can store
  // samples with any declared range.
  each([](const DigitalSignal& s) { return ExactNumber(s.digitalMinimum); });
  each([](const DigitalSignal& s) { return ExactNumber(s.digitalMaximum); });
  each([](const DigitalSignal&) { return Field("", 80); });
  each([](const DigitalSignal& s) { return ExactNumber(s.samplesPerRecord); });
  each([](const DigitalSignal&) { return Field("", 32); });
  // Records interleave signals: record r holds samplesPerRecord samples of each signal in turn,
  // starting at r * samplesPerRecord.
  for (std::size_t record = 0; record < records; ++record) {
    for (const DigitalSignal& signal : signals) {
      const std::size_t first = record * std::size_t(signal.samplesPerRecord);
      for (std::size_t i = first; i < first + std::size_t(signal.samplesPerRecord); ++i) {
        // Converting to uint32_t first keeps negative samples in two's complement, and char keeps
        // the low 8 bits; -2 with 3 bytes is written FE FF FF.
        for (int byte = 0; byte < bytesPerSample; ++byte)
          bytes += char(uint32_t(signal.samples[i]) >> (8 * byte));
      }
    }
  }
  return bytes;
}

// Binary fields, little-endian. Version 1 keeps the header size in bytes, a 32-bit signal count
// and 64-bit digital limits; version 2 the size in 256-byte blocks, a 16-bit count and double
// limits. Each field of the signal headers holds every signal's entry in turn.
void WriteGdf(const std::filesystem::path& path, const std::string& version, int sampleRate,
              const std::vector<EdfChannel>& channels) {
  const std::size_t signals = channels.size();
  const std::size_t records = channels.front().values.size() / static_cast<std::size_t>(sampleRate);
  // Index 4 is the major version digit, as in "GDF 1.25", so the string needs at least five
  // characters.
  const bool first = version[4] == '1';
  // Zero-filled: 256 fixed bytes plus 256 per signal, and every field not set below stays zero.
  std::string header(256 * (signals + 1), '\0');
  // An 8-character version string replaces the first 8 bytes without changing the header's size.
  header.replace(0, 8, version);
  if (first) {
    // Version 1 stores the header length in bytes (768 for two signals), version 2 in 256-byte
    // blocks (3).
    Put(header, 184, int64_t(header.size()));
    Put(header, 252, uint32_t(signals));
  } else {
    Put(header, 184, uint16_t(signals + 1));
    Put(header, 252, uint16_t(signals));
  }
  // The record count goes at 236 and the record duration as a numerator at 244 over a denominator
  // at 248.
  Put(header, 236, int64_t(records));
  Put(header, 244, uint32_t(1));  // record duration: 1/1 s
  Put(header, 248, uint32_t(1));
  for (std::size_t i = 0; i < signals; ++i) {
    // Each signal field is a column of one entry per signal: the field at per-signal offset k
    // starts at 256 + signals * k, and entry i lies i widths further. With two signals, channel
    // 1's physical minimum is at 256 + 208 + 8 = 472.
    const std::size_t at = 256;
    std::copy_n(channels[i].label.begin(), std::min<std::size_t>(channels[i].label.size(), 16),
                header.begin() + std::ptrdiff_t(at + i * 16));
    Put(header, at + signals * 104 + i * 8, channels[i].physicalMinimum);
    Put(header, at + signals * 112 + i * 8, channels[i].physicalMaximum);
    if (first) {
      Put(header, at + signals * 120 + i * 8, int64_t(kDigitalMinimum));
      Put(header, at + signals * 128 + i * 8, int64_t(kDigitalMaximum));
    } else {
      Put(header, at + signals * 120 + i * 8, double(kDigitalMinimum));
      Put(header, at + signals * 128 + i * 8, double(kDigitalMaximum));
    }
    // Samples per record equal sampleRate because records last one second.
    Put(header, at + signals * 216 + i * 4, uint32_t(sampleRate));
    Put(header, at + signals * 220 + i * 4, uint32_t(3));  // int16
  }
  std::ofstream file(path, std::ios::binary);
  file << header;
  // The data records use the same interleaved int16 layout as EDF.
  for (std::size_t record = 0; record < records; ++record)
    WriteRecord(file, channels, record, sampleRate);
}

}  // namespace PendrelHost::Testing
