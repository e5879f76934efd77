/*
 * Reads values from the byte stream buffer for objects loading themselves, through the
 * IBinInStream calls and a few direct ones. Every read goes through ReadBytes, which does nothing
 * once the stream has failed and fails it on a short read, so the sticky state decides each
 * result. ReadHeaderVersion reads the four bytes at the current position as a storage header when
 * they are one; otherwise it seeks back over them and marks the stream headerless.
 */
#include "core/bin_istream.h"

#include <limits>

#include "core/com_call_guard.h"
#include "core/storage_stream_header.h"
#include "core/string_record.h"

namespace Quor {

BinIStream::BinIStream(std::streambuf* buffer, bool ownsBuffer) : BinStream(buffer, ownsBuffer) {}

HRESULT BinIStream::GetPosition(DWORD* position) {
  if (!position) return E_POINTER;
  return TellBuffer(std::ios_base::in, *position) ? S_OK : E_FAIL;
}

bool BinIStream::Position(ULONGLONG& position) { return TellBuffer(std::ios_base::in, position); }

void BinIStream::Skip(ULONGLONG count) {
  // A count above the largest streamoff cannot be converted for the seek, so it fails the stream
  // instead.
  if (count > ULONGLONG(std::numeric_limits<std::streamoff>::max())) {
    Fail(kTransferFailed);
    return;
  }
  SeekBuffer(std::streamoff(count), std::ios_base::cur, std::ios_base::in);
}

HRESULT BinIStream::ReadBytes(void* target, DWORD count) {
  // A null target is accepted only with a zero count, which reads nothing and just reports the
  // state.
  if (!target && count) return E_POINTER;
  if (Good() && count &&
      m_buffer->sgetn(static_cast<char*>(target), count) != std::streamsize(count)) {
    Fail(kTransferFailed);
  }
  return StateResult();
}

HRESULT BinIStream::ReadString(IQuorString** text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return GuardedCall([&] {
    String value;
    Quor::ReadString(*this, value);
    // Reading the record can fail the stream without throwing, so the state, not the value,
    // decides.
    if (!Good()) return E_FAIL;
    *text = value.GetInterface();
    return S_OK;
  });
}

HRESULT BinIStream::GetVersion(DWORD* version) {
  if (!version) return E_POINTER;
  *version = m_version;
  return StateResult();
}

DWORD BinIStream::ReadUInt32() {
  DWORD value = 0;
  // A short read may have filled part of `value`, so a failure returns 0 explicitly.
  return SUCCEEDED(ReadValue(&value)) ? value : 0;
}

void BinIStream::ReadHeaderVersion() {
  m_version = 0;
  if (!Good()) return;
  const DWORD word = ReadUInt32();
  if (Good() && IsStorageStreamHeader(word)) {
    m_version = StorageHeaderVersion(word);
    return;
  }
  m_version = kHeaderlessStreamVersion;
  // The first bytes were data: read them again.
  if (Good()) SeekBuffer(-4, std::ios_base::cur, std::ios_base::in);
}

}  // namespace Quor
