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
#include <utility>

#include "host/recording/byte_source.h"

namespace PendrelHost {

// A little-endian binary field (the formats' order, and ours).
template <typename T>
T LittleEndianAt(std::string_view bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// EDF, BDF and GDF headers: a fixed part, then as many bytes again for each signal.
inline constexpr std::size_t kFixedHeader = 256;
inline constexpr std::size_t kSignalHeader = 256;  // per signal

// The signal headers hold each field for every signal in turn: all labels, then all
// transducers, and so on. `offset` is where a field starts in the header of a file of one
// signal; `width` is the field's width for one signal.
class SignalFields {
 public:
  SignalFields(std::string bytes, std::size_t signals)
      : m_bytes(std::move(bytes)), m_signals(signals) {}

  std::string_view Text(std::size_t offset, std::size_t width, std::size_t signal) const {
    return std::string_view(m_bytes).substr(offset * m_signals + signal * width, width);
  }
  template <typename T>
  T Value(std::size_t offset, std::size_t signal) const {
    return LittleEndianAt<T>(m_bytes, offset * m_signals + signal * sizeof(T));
  }

 private:
  std::string m_bytes;
  std::size_t m_signals;
};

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
