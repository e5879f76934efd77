/*
 * Holds the buffer and the sticky state for both directions; seeking and telling go through the
 * buffer's pubseekoff and do nothing once the state has failed.
 */
#include "core/bin_stream.h"

namespace Quor {

BinStream::BinStream(std::streambuf* buffer, bool ownsBuffer)
    : m_buffer(buffer), m_state(buffer ? kGood : kBufferFailed), m_ownsBuffer(ownsBuffer) {}

BinStream::~BinStream() {
  if (m_ownsBuffer) delete m_buffer;
}

bool BinStream::SeekBuffer(std::streamoff offset, std::ios_base::seekdir direction,
                           std::ios_base::openmode which) {
  if (!Good()) return false;
  // pubseekoff returns -1 on failure; a failed seek fails the stream, while a failed tell only
  // returns false.
  if (m_buffer->pubseekoff(offset, direction, which) == std::streampos(-1)) {
    Fail(kTransferFailed);
    return false;
  }
  return true;
}

bool BinStream::TellBuffer(std::ios_base::openmode which, ULONGLONG& position) {
  if (!Good()) return false;
  const std::streampos at = m_buffer->pubseekoff(0, std::ios_base::cur, which);
  if (at == std::streampos(-1)) return false;
  position = static_cast<ULONGLONG>(std::streamoff(at));
  return true;
}

bool BinStream::TellBuffer(std::ios_base::openmode which, DWORD& position) {
  ULONGLONG at = 0;
  // A position of 4 GiB or more cannot fit a DWORD, so it is reported as unknown rather than cut.
  if (!TellBuffer(which, at) || at > 0xFFFFFFFFu) return false;
  position = static_cast<DWORD>(at);
  return true;
}

}  // namespace Quor
