// Writes small EDF and GDF files for the tests of the file readers: 16-bit samples, one-second
// data records, every channel at the file's rate unless it has its own (EDF only); and EDF and
// BDF files of digital samples as they are stored, in data records of any length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace PendrelHost::Testing {

struct EdfChannel {
  std::string label;
  std::string unit;
  double physicalMinimum;
  double physicalMaximum;
  std::vector<double> values;  // physical, a whole number of records long
  int rate = 0;                // samples per second; 0: the file's
};

void WriteEdf(const std::filesystem::path& path, int sampleRate, const std::vector<EdfChannel>& channels);

// A signal as a file stores it: digital samples, and the ranges that map them onto physical units.
struct DigitalSignal {
  std::string label;
  double physicalMinimum;
  double physicalMaximum;
  double digitalMinimum;
  double digitalMaximum;
  int samplesPerRecord;
  std::vector<int32_t> samples;  // a whole number of data records long
};

// The bytes of an EDF file (`bytesPerSample` 2) or a BDF file (3) with data records of
// `recordSeconds`.
std::string EdfBytes(int bytesPerSample, double recordSeconds,
                     const std::vector<DigitalSignal>& signals);

// GDF of the given version ("GDF 1.25", "GDF 2.20"): the same channels as int16 samples.
void WriteGdf(const std::filesystem::path& path, const std::string& version, int sampleRate,
              const std::vector<EdfChannel>& channels);

}  // namespace PendrelHost::Testing
