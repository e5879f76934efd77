// The samples of one channel where their source keeps them (a signal file on disk), read a
// stretch at a time when something asks for them, so that a long recording does not have to be
// held in memory as values. The recording owns its stored samples, shared by the channels of one
// file, for as long as it lives; the source must stay as it was while they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace PendrelHost {

// Samples of a file decoded at a time: a few hundred kilobytes, which stay in the processor's
// cache, whatever its signal count.
constexpr std::size_t kStoredSamplesPerStretch = std::size_t{1} << 15;

// Where a recording's samples are kept once its files are loaded.
enum class SampleHolding {
  kInMemory,  // decoded whole: the files' bytes may go away after loading
  kInFiles    // read from the opened files on demand, where the format allows
};

class StoredSamples {
 public:
  virtual ~StoredSamples() = default;

  virtual int64_t Count() const = 0;
  // The values of [start, start + values.size()), in physical units, NaN where a sample is
  // missing; the stretch lies within [0, Count()). Safe to call from several threads at once.
  // Throws RecordingError when the source cannot be read.
  virtual void Read(int64_t start, std::span<float> values) const = 0;
};

}  // namespace PendrelHost
