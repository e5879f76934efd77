#include "host/cli/output_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "core/side_files.h"
#include "core/temporary_folders.h"
#include "host/cli/analysis_session.h"
#include "host/recording/recording_file.h"
#include "platform/win32/hresult.h"
#include "platform/win32/printing.h"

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

// Moves a finished file over `file`, the target `path` names, and checks that it is the one
// there; the partial file is gone either way.
void MoveIntoPlace(const fs::path& partial, const fs::path& file, const fs::path& path) {
  int error = 0;
  switch (Quor::MoveSideFileIntoPlace(partial.string(), file.string(), error)) {
    case Quor::MoveOutcome::kInPlace:
      return;
    case Quor::MoveOutcome::kFailed:
      CannotWrite(path, FileProblem(error));
    case Quor::MoveOutcome::kReplacedMeanwhile:
      CannotWrite(path, kReplacedMeanwhile);
  }
}

// Where the bytes of an output named `path` go: the file its side file is moved over, a link
// followed to the file it names, or a standard stream whose file the path names.
struct OutputTarget {
  fs::path file;    // empty for a standard stream
  int stream = -1;  // the standard stream's descriptor
};

// The standard stream (output or error) that is open on `file`, or -1.
int StandardStreamOn(const struct stat& file) {
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open;
    if (::fstat(stream, &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) {
      return stream;
    }
  }
  return -1;
}

// Throws SessionError naming `path` when no file can be made beside `file`.
void CheckFolderOf(const fs::path& file, const fs::path& path) {
  std::error_code error;
  const fs::path folder = FolderOf(file);
  if (!fs::exists(folder, error)) {
    CannotWrite(path, "the folder " + folder.string() + " does not exist");
  }
  if (!fs::is_directory(folder, error)) CannotWrite(path, folder.string() + " is not a folder");
  const std::string why = FolderUnwritableReason(folder);
  if (!why.empty()) CannotWrite(path, why);
}

OutputTarget FindOutputTarget(const fs::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) CannotWrite(path, "it is a folder");
    if (const int stream = StandardStreamOn(status); stream >= 0) return {{}, stream};
    // A device or a pipe would not take the file moved over it.
    if (!S_ISREG(status.st_mode)) CannotWrite(path, "it is not a regular file");
  } else if (errno == ENAMETOOLONG) {
    // The side file's name is cut short and would be made; moving it to this name would fail.
    CannotWrite(path, FileProblem(errno));
  }
  std::string resolved;
  int error = 0;
  if (!Quor::ResolveLinkedTarget(path.string(), resolved, error)) CannotWrite(path, FileProblem(error));
  CheckFolderOf(resolved, path);
  return {resolved, -1};
}

// Writes all of `data` with `calls`; false with errno set when a write fails or takes nothing.
bool WriteAll(int descriptor, const char* data, std::size_t size, const FileWriteCalls& calls) {
  while (size > 0) {
    const ssize_t written = calls.write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing has found no room.
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    data += written;
    size -= std::size_t(written);
  }
  return true;
}

// The writer of one output: into the side file of its target, moved over the target when it is
// finished, or straight into the standard stream the target names, after what was printed there.
class OutputWriter {
 public:
  OutputWriter(const fs::path& path, const FileWriteCalls& calls)
      : m_path(path), m_target(FindOutputTarget(path)), m_calls(calls) {
    if (m_target.file.empty()) {
      // What the command printed comes first.
      std::fflush(nullptr);
      return;
    }
    const std::string file = m_target.file.string();
    Quor::RemoveAbandonedSideFiles(file);
    do {
      m_partial.path = Quor::NewSideFileName(file);
      m_descriptor = m_calls.open(m_partial.path.c_str());
    } while (m_descriptor < 0 && errno == EEXIST);
    if (m_descriptor < 0) {
      const int error = errno;
      m_partial.path.clear();  // none was made
      CannotWrite(m_path, FileProblem(error));
    }
  }

  ~OutputWriter() {
    if (m_descriptor >= 0) ::close(m_descriptor);
  }

  void Write(const char* data, std::size_t size) {
    const int descriptor = m_target.file.empty() ? m_target.stream : m_descriptor;
    if (!WriteAll(descriptor, data, size, m_calls)) CannotWrite(m_path, FileProblem(errno));
  }

  // Closes the file, which may report a write the system deferred, and moves it into place.
  void Finish() {
    if (m_target.file.empty()) return;
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (m_calls.close(descriptor) != 0) CannotWrite(m_path, FileProblem(errno));
    MoveIntoPlace(m_partial.path, m_target.file, m_path);
    m_partial.path.clear();
  }

 private:
  fs::path m_path;  // as the user named it, in messages
  OutputTarget m_target;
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

fs::path OutputDestination(const fs::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0 && StandardStreamOn(status) >= 0) return {};
  std::string resolved;
  int error = 0;
  const fs::path file = Quor::ResolveLinkedTarget(path.string(), resolved, error) ? fs::path(resolved) : path;
  std::error_code failed;
  const fs::path absolute = fs::absolute(file, failed);
  const fs::path canonical = fs::weakly_canonical(absolute, failed);
  return failed ? absolute.lexically_normal() : canonical;
}

void CheckOutputFile(const fs::path& path) { FindOutputTarget(path); }

void CheckDocumentOutput(const fs::path& path) {
  if (!FindOutputTarget(path).file.empty()) return;
  CannotWrite(path, "it is the command's standard output or error, which cannot hold a document");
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
  OutputWriter file(path, calls);
  file.Write(bytes.data(), bytes.size());
  file.Finish();
}

void CopyWholeFile(const fs::path& from, const fs::path& path, const FileWriteCalls& calls) {
  std::ifstream in(from, std::ios::binary);
  if (!in) CannotWrite(path, "its copy " + from.string() + " cannot be read");
  OutputWriter file(path, calls);
  std::string block(kCopyBlock, '\0');
  while (in) {
    in.read(block.data(), std::streamsize(block.size()));
    file.Write(block.data(), std::size_t(in.gcount()));
  }
  if (in.bad()) CannotWrite(path, "its copy " + from.string() + " cannot be read");
  file.Finish();
}

StagingFolder::StagingFolder(const char* prefix) {
  try {
    m_folder = std::make_unique<Quor::TemporaryFolder>(prefix);
  } catch (const std::system_error& e) {
    throw SessionError("no temporary folder can be made: " + FileProblem(e.code().value()));
  }
  path = m_folder->Path();
}

StagingFolder::~StagingFolder() = default;

PrintSpool::PrintSpool() : m_folder("pendrel-spool") { win32::SetSpoolFolder(m_folder.path.string()); }

// An empty folder is the spooler's own again.
PrintSpool::~PrintSpool() { win32::SetSpoolFolder(""); }

}  // namespace PendrelHost
