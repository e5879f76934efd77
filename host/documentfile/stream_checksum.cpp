/*
 * Computes a stream's length and zlib CRC-32 from its first byte, reading 64 KiB at a time into
 * one buffer.
 */
#include "host/documentfile/stream_checksum.h"

#include <algorithm>
#include <vector>

#include <zlib.h>

namespace PendrelHost {

namespace {

constexpr ULONG kPiece = 1 << 16;

bool SeekToStart(IStream* stream) {
  LARGE_INTEGER start{};
  return SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr));
}

}  // namespace

std::optional<StreamChecksum> ChecksumOfStream(IStream* stream) {
  const std::optional<ULONGLONG> size = StreamSize(stream);
  if (!size) return std::nullopt;
  return ChecksumOfStream(stream, *size);
}

std::optional<StreamChecksum> ChecksumOfStream(IStream* stream, ULONGLONG count) {
  if (!stream || !SeekToStart(stream)) return std::nullopt;
  // The buffer is never larger than `count`; for a count of 0 nothing is read and the result is
  // size 0 with the CRC of no bytes.
  std::vector<Bytef> piece(std::min<ULONGLONG>(count, kPiece));
  StreamChecksum sum{0, DWORD(crc32(0, nullptr, 0))};
  while (sum.size < count) {
    const ULONG wanted = ULONG(std::min<ULONGLONG>(count - sum.size, kPiece));
    ULONG read = 0;
    // A read of 0 bytes means the stream ended before `count`.
    if (FAILED(stream->Read(piece.data(), wanted, &read)) || read == 0) return std::nullopt;
    sum.crc = DWORD(crc32(sum.crc, piece.data(), read));
    sum.size += read;
  }
  return sum;
}

std::optional<ULONGLONG> StreamSize(IStream* stream) {
  STATSTG status{};
  if (!stream || FAILED(stream->Stat(&status, STATFLAG_NONAME))) return std::nullopt;
  return status.cbSize.QuadPart;
}

}  // namespace PendrelHost
