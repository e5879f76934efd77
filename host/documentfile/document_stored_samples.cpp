#include "host/documentfile/document_stored_samples.h"

#include <algorithm>

#include "core/storage/iquor_stream.h"
#include "host/recording/recording_error.h"

namespace PendrelHost {

namespace {

// The most bytes asked of the stream in one read (its count is 32 bits).
constexpr std::size_t kBytesPerRead = std::size_t{1} << 24;

[[noreturn]] void Unreadable() {
  throw RecordingError("the recording kept in the document could not be read from its file: the "
                       "file was changed after it was opened; open it again to read it as it is "
                       "now");
}

}  // namespace

DocumentSampleStream::DocumentSampleStream(Quor::ComPtr<IStream> stream)
    : m_stream(std::move(stream)) {
  Quor::ComPtr<IQuorStream> compound;
  m_stream->QueryInterface(IQuorStream::iid, Quor::ComPtrOut<IQuorStream>::Bind(compound));
  if (compound) compound->GetLockBytes(Quor::ComPtrOut<ILockBytes>::Bind(m_file));
  m_opened = CurrentFileState();
}

DocumentSampleStream::FileState DocumentSampleStream::CurrentFileState() const {
  STATSTG status{};
  if (!m_file || FAILED(m_file->Stat(&status, STATFLAG_NONAME))) return {};
  return {status.cbSize.QuadPart, status.mtime};
}

void DocumentSampleStream::ReadAt(uint64_t offset, std::span<std::byte> bytes) const {
  const std::lock_guard lock(m_mutex);
  // The compound file reads a cluster past the file's end as zeros: a file cut or rewritten
  // since it was opened is told by its size and time instead.
  if (m_file && !(CurrentFileState() == m_opened)) Unreadable();
  LARGE_INTEGER at{};
  at.QuadPart = LONGLONG(offset);
  if (FAILED(m_stream->Seek(at, STREAM_SEEK_SET, nullptr))) Unreadable();
  while (!bytes.empty()) {
    const ULONG wanted = ULONG(std::min(bytes.size(), kBytesPerRead));
    ULONG got = 0;
    if (FAILED(m_stream->Read(bytes.data(), wanted, &got)) || got != wanted) Unreadable();
    bytes = bytes.subspan(got);
  }
}

void DocumentStoredSignal::Read(int64_t start, std::span<float> values) const {
  m_stream->ReadAt(m_offset + uint64_t(start) * sizeof(float), std::as_writable_bytes(values));
}

}  // namespace PendrelHost
