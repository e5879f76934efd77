#include "views/export/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/side_files.h"
#include "platform/win32/hresult.h"
#include "platform/win32/last_error.h"

namespace Rhyth {

namespace {

// New files get the permissions the user's umask leaves, as any file the user makes.
constexpr mode_t kNewFileMode = 0666;

}  // namespace

const FileCalls& SystemFileCalls() {
  static const FileCalls calls{&::write, &::close};
  return calls;
}

HRESULT HResultFromErrno(int error) {
  return HRESULT_FROM_WIN32(win32::Win32ErrorFromErrno(error));
}

ReplacingFile::ReplacingFile(std::string target, const FileCalls& calls)
    : m_target(std::move(target)), m_calls(calls) {}

ReplacingFile::~ReplacingFile() { Discard(); }

HRESULT ReplacingFile::Open() {
  if (m_target.empty()) return HResultFromErrno(ENOENT);
  // A link stays a link: the file it names is the one replaced.
  std::string file;
  int error = 0;
  if (!Quor::ResolveLinkedTarget(m_target, file, error)) return HResultFromErrno(error);
  m_target = std::move(file);
  Quor::RemoveAbandonedSideFiles(m_target);
  for (;;) {
    const std::string partial = Quor::NewSideFileName(m_target);
    m_descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (m_descriptor >= 0) {
      m_partial = partial;
      return S_OK;
    }
    if (errno != EEXIST) return HResultFromErrno(errno);
  }
}

HRESULT ReplacingFile::Write(const char* data, std::size_t size) {
  if (m_descriptor < 0) return HResultFromErrno(EBADF);
  while (size > 0) {
    const ssize_t written = m_calls.write(m_descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return HResultFromErrno(written < 0 ? errno : ENOSPC);
    data += written;
    size -= std::size_t(written);
  }
  return S_OK;
}

HRESULT ReplacingFile::Commit() {
  if (m_descriptor < 0) return HResultFromErrno(EBADF);
  const int descriptor = m_descriptor;
  m_descriptor = -1;
  // A close can report a write the system deferred: the file is then not complete.
  if (m_calls.close(descriptor) != 0) return HResultFromErrno(errno);
  const std::string partial = std::move(m_partial);
  m_partial.clear();
  int error = 0;
  switch (Quor::MoveSideFileIntoPlace(partial, m_target, error)) {
    case Quor::MoveOutcome::kInPlace:
      return S_OK;
    case Quor::MoveOutcome::kFailed:
      return HResultFromErrno(error);
    case Quor::MoveOutcome::kReplacedMeanwhile:
      // Another save's file took the target's place at once: this one did not save.
      return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
  }
  return E_UNEXPECTED;
}

void ReplacingFile::Discard() {
  if (m_descriptor >= 0) ::close(m_descriptor);
  m_descriptor = -1;
  if (!m_partial.empty()) ::unlink(m_partial.c_str());
  m_partial.clear();
}

}  // namespace Rhyth
