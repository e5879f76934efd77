// The checksum of what a stream holds: its length and the CRC-32 of its bytes (the polynomial
// of zlib and PNG). A CRC-32 tells every change confined to 32 neighbouring bits, so any one
// flipped byte, and almost every other change. Values only; nothing is kept between calls.
#pragma once

#include <optional>

#include "platform/win32/stream.h"

namespace PendrelHost {

struct StreamChecksum {
  ULONGLONG size = 0;
  DWORD crc = 0;

  bool operator==(const StreamChecksum&) const = default;
};

// The checksum of the stream's bytes from its start: all of them, or the first `count`.
// Nullopt when the stream cannot be read, or ends before `count`. Leaves the stream's position
// after the last byte read.
std::optional<StreamChecksum> ChecksumOfStream(IStream* stream);
std::optional<StreamChecksum> ChecksumOfStream(IStream* stream, ULONGLONG count);

// The length of the stream's content; nullopt when the stream cannot tell it.
std::optional<ULONGLONG> StreamSize(IStream* stream);

}  // namespace PendrelHost
