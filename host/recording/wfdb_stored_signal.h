// The signals of a WFDB signal file read from the file when they are asked for, a stretch at a
// time, instead of decoded whole into memory: a week's record then costs memory only for what is
// being read. The file stays open, shared by its signals, for as long as the recording holds
// them. Formats that store differences (8) depend on every earlier byte and are not read this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "host/recording/byte_source.h"
#include "host/recording/shared_bytes.h"
#include "host/recording/stored_samples.h"
#include "host/recording/wfdb_formats.h"
#include "host/recording/wfdb_header.h"

namespace PendrelHost {

// A sample in physical units: (adc - baseline) / gain; NaN for one the format marks invalid.
inline float WfdbPhysical(const WfdbSignal& spec, const WfdbFormat& format, int64_t sample) {
  if (sample == format.invalidSample) return std::numeric_limits<float>::quiet_NaN();
  return float(double(sample - spec.baseline) / spec.gain);
}

// Whether a file's samples can be read starting at any frame.
bool WfdbReadsAnywhere(const WfdbFormat& format);

// WfdbPhysical for every sample of one signal. A format of few bits has few values: those are
// worked out once, when the signal is opened, and looked up.
class WfdbPhysicalScale {
 public:
  WfdbPhysicalScale(const WfdbSignal& spec, const WfdbFormat& format);

  float operator()(int64_t sample) const {
    return m_table.empty() ? WfdbPhysical(m_spec, m_format, sample)
                           : m_table[std::size_t(sample - m_lowest)];
  }

 private:
  WfdbSignal m_spec;
  const WfdbFormat& m_format;
  int64_t m_lowest = 0;
  std::vector<float> m_table;  // of each value from m_lowest on; empty for formats of many bits
};

class WfdbSignalFile {
 public:
  // `file` holds `signalCount` interleaved signals from byte `byteOffset` on.
  WfdbSignalFile(std::unique_ptr<ByteSource> file, const WfdbFormat& format, uint64_t byteOffset,
                 std::size_t signalCount);

  const WfdbFormat& Format() const { return m_format; }
  std::size_t SignalCount() const { return m_signalCount; }
  // The physical values of one signal from frame `start` on into `values`; returns how many the
  // file still holds (fewer only when it was cut short after it was loaded).
  std::size_t ReadSignal(std::size_t signal, const WfdbPhysicalScale& scale, int64_t start,
                         std::span<float> values) const;

 private:
  SharedBytes m_file;
  const WfdbFormat& m_format;
  uint64_t m_byteOffset;
  std::size_t m_signalCount;
};

class WfdbStoredSignal : public StoredSamples {
 public:
  WfdbStoredSignal(std::shared_ptr<const WfdbSignalFile> file, std::size_t signal,
                   const WfdbSignal& spec, int64_t frames)
      : m_file(std::move(file)), m_signal(signal), m_scale(spec, m_file->Format()), m_frames(frames) {}

  int64_t Count() const override { return m_frames; }
  void Read(int64_t start, std::span<float> values) const override;

 private:
  std::shared_ptr<const WfdbSignalFile> m_file;
  std::size_t m_signal;  // within the file
  WfdbPhysicalScale m_scale;
  int64_t m_frames;
};

}  // namespace PendrelHost
