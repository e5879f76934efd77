// The samples of a recording kept in a document file, left in the file and read from the
// recording's stream when something asks for them, as a signal file's are: a day's document then
// costs memory only for what is being read. The stream is one of its own (a clone, with a
// position of its own) and keeps the file open for as long as the recording holds its samples. A
// save writes a new file and moves it into the old one's place, so the file being read stays as
// it was opened; a file changed in place by another program is told at the next read.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "core/com_ptr.h"
#include "host/recording/stored_samples.h"
#include "platform/win32/lock_bytes.h"
#include "platform/win32/stream.h"

namespace PendrelHost {

// A document's recording stream shared by the samples of all its channels and records.
class DocumentSampleStream {
 public:
  explicit DocumentSampleStream(Quor::ComPtr<IStream> stream);

  // The `bytes.size()` bytes from `offset` on. Throws RecordingError when the stream cannot
  // give them all, or when its file's size or time of change is not what it was at the start.
  void ReadAt(uint64_t offset, std::span<std::byte> bytes) const;

 private:
  // The size and time of change of the file under the stream (none for a stream in memory).
  struct FileState {
    ULONGLONG size = 0;
    FILETIME changed{};
    bool operator==(const FileState& other) const {
      return size == other.size && changed.dwLowDateTime == other.changed.dwLowDateTime &&
             changed.dwHighDateTime == other.changed.dwHighDateTime;
    }
  };
  FileState CurrentFileState() const;

  Quor::ComPtr<IStream> m_stream;
  Quor::ComPtr<ILockBytes> m_file;  // null for a stream in memory
  FileState m_opened;
  mutable std::mutex m_mutex;  // a seek and its read go together
};

// One channel of one record: `count` little-endian 32-bit floats from byte `offset` of the
// stream.
class DocumentStoredSignal final : public StoredSamples {
 public:
  DocumentStoredSignal(std::shared_ptr<const DocumentSampleStream> stream, uint64_t offset,
                       int64_t count)
      : m_stream(std::move(stream)), m_offset(offset), m_count(count) {}

  int64_t Count() const override { return m_count; }
  void Read(int64_t start, std::span<float> values) const override;

 private:
  std::shared_ptr<const DocumentSampleStream> m_stream;
  uint64_t m_offset;
  int64_t m_count;
};

}  // namespace PendrelHost
