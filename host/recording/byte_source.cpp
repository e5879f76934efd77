/*
 * Gives the ByteSource interface two forms: one over an open file descriptor and one over a view
 * of the caller's memory. OpenFileBytes checks the path, opens it read-only and keeps the size and
 * modification time of what it opened. FileBytes reads up to that size and later compares against
 * those values. Read moves a position of its own, while ReadAt reads at an absolute offset and
 * leaves that position alone.
 */
#include "host/recording/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/recording/recording_error.h"

namespace PendrelHost {

namespace {

class FileBytes : public ByteSource {
 public:
  FileBytes(int descriptor, const struct stat& status, std::string name)
      : m_descriptor(descriptor),
        m_size(static_cast<uint64_t>(status.st_size)),
        m_modified(status.st_mtim),
        m_name(std::move(name)) {}
  ~FileBytes() override { ::close(m_descriptor); }

  const std::string& Name() const override { return m_name; }
  uint64_t Size() const override { return m_size; }

  // A single read may return fewer bytes than asked for, so this loops until the span is full. An
  // interrupted call is retried, and a return of 0 ends the loop, so a short total means end of
  // file.
  std::size_t Read(std::span<char> into) override {
    std::size_t total = 0;
    while (total < into.size()) {
      const ssize_t read = ::read(m_descriptor, into.data() + total, into.size() - total);
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) throw RecordingError(m_name + ": reading failed: " + std::strerror(errno));
      if (read == 0) break;
      total += static_cast<std::size_t>(read);
    }
    return total;
  }

  std::size_t ReadAt(uint64_t position, std::span<char> into) const override {
    std::size_t total = 0;
    // Reading stops at the size kept at opening, so a file that has grown since reads no further.
    // pread leaves the descriptor's offset alone, so these calls never move Read's position.
    while (total < into.size() && position + total < m_size) {
      const ssize_t read = ::pread(m_descriptor, into.data() + total, into.size() - total,
                                   static_cast<off_t>(position + total));
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) throw RecordingError(m_name + ": reading failed: " + std::strerror(errno));
      if (read == 0) break;
      total += static_cast<std::size_t>(read);
    }
    return total;
  }

  void SeekTo(uint64_t position) override {
    // A position past the end is clamped to the size, where a Read returns nothing.
    if (::lseek(m_descriptor, static_cast<off_t>(std::min(position, m_size)), SEEK_SET) < 0) {
      throw RecordingError(m_name + ": reading failed: " + std::strerror(errno));
    }
  }

  void CheckUnchanged() const override {
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
      throw RecordingError(m_name + ": reading failed: " + std::strerror(errno));
    }
    // Compares the size and the nanosecond modification time with the values fstat gave at
    // opening.
    if (static_cast<uint64_t>(status.st_size) != m_size ||
        status.st_mtim.tv_sec != m_modified.tv_sec ||
        status.st_mtim.tv_nsec != m_modified.tv_nsec) {
      throw RecordingError(m_name +
                           ": the file was changed after it was opened; open it again to read it "
                           "as it is now");
    }
  }

 private:
  int m_descriptor;
  uint64_t m_size;
  struct timespec m_modified;
  std::string m_name;
};

class MemoryBytesSource : public ByteSource {
 public:
  MemoryBytesSource(std::string_view bytes, std::string name)
      : m_bytes(bytes), m_name(std::move(name)) {}

  const std::string& Name() const override { return m_name; }
  uint64_t Size() const override { return m_bytes.size(); }

  std::size_t Read(std::span<char> into) override {
    // SeekTo clamps m_position to the size, so this subtraction cannot wrap.
    const std::size_t count = std::min(into.size(), m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, into.data());
    m_position += count;
    return count;
  }

  std::size_t ReadAt(uint64_t position, std::span<char> into) const override {
    // Returning here before the size_t conversion keeps the subtraction below from wrapping.
    if (position >= m_bytes.size()) return 0;
    const std::size_t count = std::min(into.size(), m_bytes.size() - std::size_t(position));
    std::copy_n(m_bytes.data() + position, count, into.data());
    return count;
  }

  void SeekTo(uint64_t position) override {
    m_position = static_cast<std::size_t>(std::min<uint64_t>(position, m_bytes.size()));
  }

 private:
  std::string_view m_bytes;
  std::string m_name;
  std::size_t m_position = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileBytes(const std::filesystem::path& path) {
  const std::string name = path.string();
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw RecordingError(name + ": no such file");
    throw RecordingError(name + ": cannot be opened for reading: " + std::strerror(errno));
  }
  if (S_ISDIR(status.st_mode)) throw RecordingError(name + ": is a folder, not a file");
  if (!S_ISREG(status.st_mode)) throw RecordingError(name + ": is not a regular file");
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    throw RecordingError(name + ": cannot be opened for reading: " + std::strerror(errno));
  }
  // What was opened, which a later look at the path might not see.
  if (::fstat(descriptor, &status) != 0) {
    // errno is saved first because close may overwrite it.
    const int error = errno;
    ::close(descriptor);
    throw RecordingError(name + ": cannot be opened for reading: " + std::strerror(error));
  }
  // From here FileBytes owns the descriptor and its destructor closes it.
  return std::make_unique<FileBytes>(descriptor, status, name);
}

std::unique_ptr<ByteSource> MemoryBytes(std::string_view bytes, std::string name) {
  return std::make_unique<MemoryBytesSource>(bytes, std::move(name));
}

}  // namespace PendrelHost
