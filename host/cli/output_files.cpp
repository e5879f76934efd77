#include "host/cli/output_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "core/side_files.h"
#include "host/cli/analysis_session.h"
#include "host/recording/recording_file.h"
#include "platform/win32/hresult.h"

// After the platform's headers: <fcntl.h> defines file lock names that its stream lock types
// also use.
#include <fcntl.h>
#include <unistd.h>

namespace PendrelHost {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyBlock = 1 << 20;
// New files get the permissions the user's umask leaves, as any file the user makes.
constexpr mode_t kNewFileMode = 0666;

[[noreturn]] void CannotWrite(const fs::path& path, const std::string& why) {
  throw SessionError("cannot write " + path.string() + ": " + why);
}

constexpr char kReplacedMeanwhile[] =
    "another save of the same name replaced it at the same moment";

fs::path FolderOf(const fs::path& path) {
  const fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A partial file that goes with the scope unless it was moved into place.
struct PartialFile {
  fs::path path;
  ~PartialFile() {
    std::error_code ignored;
    if (!path.empty()) fs::remove(path, ignored);
  }
};

// Moves a finished file into place and checks that it is the one there; the partial file is
// gone either way.
void MoveIntoPlace(const fs::path& partial, const fs::path& path) {
  int error = 0;
  switch (Quor::MoveSideFileIntoPlace(partial.string(), path.string(), error)) {
    case Quor::MoveOutcome::kInPlace:
      return;
    case Quor::MoveOutcome::kFailed:
      CannotWrite(path, FileProblem(error));
    case Quor::MoveOutcome::kReplacedMeanwhile:
      CannotWrite(path, kReplacedMeanwhile);
  }
}

// The side file of `path` (core/side_files.h), open for writing, and its calls; each failure
// names `path`.
class PartialWriter {
 public:
  PartialWriter(const fs::path& path, const FileWriteCalls& calls) : m_path(path), m_calls(calls) {
    Quor::RemoveAbandonedSideFiles(path.string());
    do {
      m_partial.path = Quor::NewSideFileName(path.string());
      m_descriptor = m_calls.open(m_partial.path.c_str());
    } while (m_descriptor < 0 && errno == EEXIST);
    if (m_descriptor < 0) {
      const int error = errno;
      m_partial.path.clear();  // none was made
      CannotWrite(m_path, FileProblem(error));
    }
  }

  ~PartialWriter() {
    if (m_descriptor >= 0) ::close(m_descriptor);
  }

  void Write(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t written = m_calls.write(m_descriptor, data, size);
      if (written < 0 && errno == EINTR) continue;
      // A write that takes nothing has found no room.
      if (written <= 0) CannotWrite(m_path, FileProblem(written < 0 ? errno : ENOSPC));
      data += written;
      size -= std::size_t(written);
    }
  }

  // Closes the file, which may report a write the system deferred, and moves it into place.
  void Finish() {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (m_calls.close(descriptor) != 0) CannotWrite(m_path, FileProblem(errno));
    MoveIntoPlace(m_partial.path, m_path);
    m_partial.path.clear();
  }

 private:
  fs::path m_path;
  PartialFile m_partial;
  const FileWriteCalls& m_calls;
  int m_descriptor = -1;
};

}  // namespace

std::string FileProblem(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "the disk is full";
    case EISDIR:
      return "it is a folder";
    default:
      return std::strerror(error);
  }
}

std::string FileProblemOfSystemCode(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileProblem(ENOSPC);
    case ERROR_ACCESS_DENIED:
      return FileProblem(EACCES);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileProblem(ENOENT);
    case ERROR_WRITE_PROTECT:
      return FileProblem(EROFS);
    case ERROR_DIRECTORY:
      return FileProblem(EISDIR);
    default:
      return "system error " + std::to_string(code);
  }
}

std::string FolderUnwritableReason(const fs::path& folder) {
  // A file of a name of its own: writes into one folder at once each make theirs.
  std::string probe = (folder / ".partial-probe-XXXXXX").string();
  const int descriptor = ::mkstemp(probe.data());
  if (descriptor < 0) return FileProblem(errno);
  ::close(descriptor);
  ::unlink(probe.c_str());
  return {};
}

void CheckOutputFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) CannotWrite(path, "it is a folder");
  // A device or a pipe would not take the file moved over it.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    CannotWrite(path, "it is not a regular file");
  }
  const fs::path folder = FolderOf(path);
  if (!fs::exists(folder, error)) {
    CannotWrite(path, "the folder " + folder.string() + " does not exist");
  }
  if (!fs::is_directory(folder, error)) CannotWrite(path, folder.string() + " is not a folder");
  const std::string why = FolderUnwritableReason(folder);
  if (!why.empty()) CannotWrite(path, why);
}

void CheckNotOverSource(const fs::path& target, const fs::path& source, bool savingDocument) {
  std::error_code error;
  if (IsDocumentFile(source)) {
    if (!savingDocument && fs::equivalent(target, source, error)) {
      CannotWrite(target, "it is the document being analysed, which would be lost");
    }
    return;
  }
  for (const fs::path& file : RecordingFiles(source)) {
    if (fs::equivalent(target, file, error)) {
      CannotWrite(target, "it is a file of the recording being analysed, which would be lost");
    }
  }
}

namespace {

// A new file only: a side file's name is this write's alone.
int OpenForWriting(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
}

}  // namespace

const FileWriteCalls& SystemFileWriteCalls() {
  static const FileWriteCalls calls{&OpenForWriting, &::write, &::close};
  return calls;
}

void WriteWholeFile(const fs::path& path, const std::string& bytes, const FileWriteCalls& calls) {
  CheckOutputFile(path);
  PartialWriter file(path, calls);
  file.Write(bytes.data(), bytes.size());
  file.Finish();
}

void CopyWholeFile(const fs::path& from, const fs::path& path, const FileWriteCalls& calls) {
  CheckOutputFile(path);
  std::ifstream in(from, std::ios::binary);
  if (!in) CannotWrite(path, "its copy " + from.string() + " cannot be read");
  PartialWriter file(path, calls);
  std::string block(kCopyBlock, '\0');
  while (in) {
    in.read(block.data(), std::streamsize(block.size()));
    file.Write(block.data(), std::size_t(in.gcount()));
  }
  if (in.bad()) CannotWrite(path, "its copy " + from.string() + " cannot be read");
  file.Finish();
}

StagingFolder::StagingFolder() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "pendrel-XXXXXX").string();
  if (error || !::mkdtemp(pattern.data())) {
    const int why = error ? error.value() : errno;
    throw SessionError("no temporary folder can be made: " + FileProblem(why));
  }
  path = pattern;
}

StagingFolder::~StagingFolder() {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

SpooledFile::~SpooledFile() {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace PendrelHost
