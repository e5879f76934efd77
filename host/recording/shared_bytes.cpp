#include "host/recording/shared_bytes.h"

#include "host/recording/recording_error.h"

namespace PendrelHost {

std::size_t SharedBytes::ReadAt(uint64_t position, std::span<char> into) const {
  const std::lock_guard lock(m_reading);
  m_source->SeekTo(position);
  return m_source->Read(into);
}

void SharedBytes::ReadUnchangedAt(uint64_t position, std::span<char> into) const {
  const std::lock_guard lock(m_reading);
  m_source->SeekTo(position);
  const std::size_t read = m_source->Read(into);
  // Looked at after reading, so that a change made while the bytes were read is seen too.
  m_source->CheckUnchanged();
  if (read != into.size()) {
    throw RecordingError(Name() + ": the file is shorter than when it was opened; open it again " +
                         "to read it as it is now");
  }
}

}  // namespace PendrelHost
