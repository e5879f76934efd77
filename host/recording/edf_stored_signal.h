// A signal of an EDF or BDF file read from the file when it is asked for, a stretch at a time,
// instead of decoded whole into memory: a week's recording then costs memory only for what is
// being read, and a signal nobody reads costs nothing. Its samples lie in every data record in
// turn, at the same place; the signals of one file share the open file (shared_bytes.h) for as
// long as the recording holds them. Only a signal at the recording's rate is read this way: one
// put on another rate depends on every sample before it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/recording/edf_header.h"
#include "host/recording/shared_bytes.h"
#include "host/recording/stored_samples.h"

namespace PendrelHost {

// One digital sample of `size` bytes (2 in EDF, 3 in BDF), two's complement, low byte first.
inline int32_t EdfDigital(const unsigned char* bytes, int size) {
  if (size == 2) return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
  const uint32_t raw = bytes[0] | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
  return int32_t(raw << 8) >> 8;
}

// A digital sample in physical units, `gain` and `offset` the signal's (EdfSignalHeader): the
// one expression for a sample however it is read, so that every way gives the same float.
inline float EdfPhysical(int32_t digital, double gain, double offset) {
  return float(double(digital) * gain + offset);
}

class EdfStoredSignal : public StoredSamples {
 public:
  // Signal `signal` of the file whose header is `header`, every data record of it.
  EdfStoredSignal(std::shared_ptr<const SharedBytes> file, const EdfHeader& header,
                  std::size_t signal);

  int64_t Count() const override { return m_count; }
  // Throws RecordingError when the file was changed or cut short since it was opened.
  void Read(int64_t start, std::span<float> values) const override;

 private:
  // Where sample `sample` of the signal lies in the file.
  uint64_t PositionOf(uint64_t sample) const;

  std::shared_ptr<const SharedBytes> m_file;
  uint64_t m_dataStart;    // the first data record's first byte
  uint64_t m_recordBytes;  // of a data record of every signal
  uint64_t m_offsetInRecord;
  uint64_t m_perRecord;  // samples of the signal in a data record
  int m_bytesPerSample;
  double m_gain;
  double m_offset;
  int64_t m_count;
};

}  // namespace PendrelHost
