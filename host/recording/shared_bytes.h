// A file's bytes read at any position by several threads at once: the stored signals of one
// file (stored_samples.h) share one, which owns the file and keeps it open for as long as any of
// them lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "host/recording/byte_source.h"

namespace PendrelHost {

class SharedBytes {
 public:
  explicit SharedBytes(std::unique_ptr<ByteSource> source) : m_source(std::move(source)) {}

  const std::string& Name() const { return m_source->Name(); }
  // Up to into.size() bytes from `position` on; fewer only at the end of the source.
  std::size_t ReadAt(uint64_t position, std::span<char> into) const;
  // Exactly into.size() bytes from `position` on, of a source that is still as it was opened:
  // throws RecordingError when it was changed or no longer holds them.
  void ReadUnchangedAt(uint64_t position, std::span<char> into) const;

 private:
  mutable std::mutex m_reading;  // the source's one position
  std::unique_ptr<ByteSource> m_source;
};

}  // namespace PendrelHost
