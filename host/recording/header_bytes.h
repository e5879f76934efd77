// The bytes of a binary recording file's headers (EDF, BDF, GDF), read by offset, with the
// checks those formats share: a header that claims more data than the file holds is refused,
// since a reader that trusted it would read past the end or spin. Messages read "NAME: cannot be
// read as a recording: REASON". Made by the reader of one file for as long as it reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/recording/byte_source.h"

namespace PendrelHost {

// Text from a file, in single quotes, with anything but printable ASCII shown as '?'.
std::string QuotedField(std::string_view text);

// A little-endian binary field (the formats' order, and ours).
template <typename T>
T LittleEndianAt(std::string_view bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

class HeaderBytes {
 public:
  explicit HeaderBytes(ByteSource& file) : m_file(file) {}

  ByteSource& File() const { return m_file; }
  [[noreturn]] void Fail(const std::string& reason) const;
  // `size` bytes from `offset`; fails saying the file ends inside `what`.
  std::string ReadAt(uint64_t offset, std::size_t size, const char* what) const;
  void CheckCounts(uint64_t signals, int64_t records) const;
  // Fails when the header and its records would not fit in the file.
  void CheckLength(uint64_t headerBytes, uint64_t records, uint64_t recordBytes) const;

 private:
  ByteSource& m_file;
};

}  // namespace PendrelHost
