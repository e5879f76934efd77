// The files the command line writes for the user. Each is written whole in a side file of its
// own beside its target (core/side_files.h) and then moved over it, so that a file of the
// target's name is only ever a complete one, a failure leaves whatever stood there as it was,
// and of two writes to one name at once the one that says it wrote is the one in place.
// Targets are checked before anything is analysed, so a long analysis does not end in an output
// that could never be written. Every failure names the file and says why in the system's words
// (a full disk as "the disk is full"). A target that is a symbolic link is written through it to
// the file it names, and the link stays a link. A target that names the file of the command's
// standard output or standard error (/dev/stdout, say) takes the bytes as a stream, after what
// the command printed there; any other target that is no regular file (a device, a pipe) is
// refused, never replaced.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "core/temporary_folders.h"
#include "platform/win32/types.h"

namespace PendrelHost {

// Why a file operation failed, for a person: the system's text of the errno value, but "the
// disk is full" for a full disk or quota and "it is a folder" for a folder.
std::string FileProblem(int error);

// The same for a system error code that a file operation of the platform left (GetLastError).
std::string FileProblemOfSystemCode(DWORD code);

// Throws SessionError saying why `path` cannot be written: it is a folder or no regular file,
// its folder is missing or is no folder, or no file can be made there.
void CheckOutputFile(const std::filesystem::path& path);

// The same for a document saved to `path`, which only a regular file can hold: a standard
// stream is refused as well.
void CheckDocumentOutput(const std::filesystem::path& path);

// Throws SessionError when writing `target` would replace what is being analysed: the file
// `source` or a file its recording is read from. A saved document may be saved over itself
// (`savingDocument`), as saving it again does.
void CheckNotOverSource(const std::filesystem::path& target, const std::filesystem::path& source,
                        bool savingDocument);

// Where the bytes of an output named `path` land: the file it names, its links followed, as an
// absolute path without "." or ".." and with the links of its folders followed as far as they
// exist, so that two spellings of one file give one path. Empty for the command's standard
// output or error, which takes the bytes of any number of outputs in turn.
std::filesystem::path OutputDestination(const std::filesystem::path& path);

// Why no file can be made in `folder`; empty when one can.
std::string FolderUnwritableReason(const std::filesystem::path& folder);

// The system calls that make and write a file; a test replaces them to fail as a full disk or
// a refused permission does. `open` makes a new file at `path` for writing, failing with EEXIST
// when there is one.
struct FileWriteCalls {
  int (*open)(const char* path);
  ssize_t (*write)(int descriptor, const void* data, std::size_t size);
  int (*close)(int descriptor);
};
const FileWriteCalls& SystemFileWriteCalls();

// `bytes` as the whole of `path`, written under its partial name first. Throws SessionError.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes,
                    const FileWriteCalls& calls = SystemFileWriteCalls());

// A copy of the finished file `from` as the whole of `path`, as WriteWholeFile writes it.
void CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& path,
                   const FileWriteCalls& calls = SystemFileWriteCalls());

// A new folder of the command's own under the system's temporary folder, removed with all it
// holds when the scope ends or a caught signal ends the command (core/temporary_folders.h).
// Throws SessionError when none can be made.
struct StagingFolder {
  explicit StagingFolder(const char* prefix = "pendrel-staging");
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  std::filesystem::path path;

 private:
  std::unique_ptr<Quor::TemporaryFolder> m_folder;
};

// The spooler's folder while the command prints: a staging folder of its own, so that the
// documents printed into it go with it when the scope ends or a caught signal ends the command;
// after the scope the spooler prints into its own folder again.
class PrintSpool {
 public:
  PrintSpool();
  ~PrintSpool();
  PrintSpool(const PrintSpool&) = delete;
  PrintSpool& operator=(const PrintSpool&) = delete;

 private:
  StagingFolder m_folder;
};

}  // namespace PendrelHost
