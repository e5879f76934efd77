/*
 * Reads a recording's header bytes by offset and checks the counts and total length a header
 * claims. Every problem ends in Fail, which throws a RecordingError whose message begins with the
 * file's name, so a caller that gets past a check may rely on what it checked.
 */
#include "host/recording/header_bytes.h"

#include "host/recording/recording_error.h"

namespace PendrelHost {

void HeaderBytes::Fail(const std::string& reason) const {
  throw RecordingError(m_file.Name() + ": cannot be read as a recording: " + reason);
}

std::string HeaderBytes::ReadAt(uint64_t offset, std::size_t size, const char* what) const {
  // The size test comes first, so a short file fails before any seek; the byte count Read returns
  // is still compared.
  if (m_file.Size() < offset + size) Fail("the file ends inside " + std::string(what));
  std::string bytes(size, '\0');
  m_file.SeekTo(offset);
  if (m_file.Read(bytes) != size) Fail("the file ends inside " + std::string(what));
  return bytes;
}

void HeaderBytes::CheckCounts(uint64_t signals, int64_t records) const {
  if (signals == 0) Fail("the header names no signals");
  // -1 is tested before the general case so that an unstated count gets its own message.
  if (records == -1) Fail("the header does not say how many data records it holds");
  if (records <= 0) Fail("the header names no data records");
}

void HeaderBytes::CheckLength(uint64_t headerBytes, uint64_t records, uint64_t recordBytes) const {
  // Done in 128 bits so that a huge count times a record size cannot wrap round to a small number
  // and pass.
  const unsigned __int128 claimed = static_cast<unsigned __int128>(records) * recordBytes + headerBytes;
  if (claimed > m_file.Size()) {
    const uint64_t held = (m_file.Size() - headerBytes) / recordBytes;
    Fail("the header claims " + std::to_string(records) + " data records of " +
         std::to_string(recordBytes) + " bytes, but the file holds " + std::to_string(held));
  }
}

}  // namespace PendrelHost
