#include "host/cli/standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace PendrelHost {

StandardOutput::StandardOutput() {
  const cookie_io_functions_t calls{nullptr, &StandardOutput::WriteOut, nullptr, nullptr};
  m_stream = ::fopencookie(this, "w", calls);
  // Without a stream of its own, the command prints to the library's, unchecked.
  if (!m_stream) {
    m_stream = stdout;
    return;
  }
  std::setvbuf(m_stream, nullptr, ::isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
}

StandardOutput::~StandardOutput() {
  if (m_stream && m_stream != stdout) std::fclose(m_stream);
}

ssize_t StandardOutput::WriteOut(void* self, const char* data, std::size_t size) {
  auto& output = *static_cast<StandardOutput*>(self);
  std::size_t written = 0;
  while (written < size) {
    const ssize_t step = ::write(STDOUT_FILENO, data + written, size - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) {
      // A write that takes nothing has found no room.
      if (output.m_error == 0) output.m_error = step < 0 ? errno : ENOSPC;
      return -1;
    }
    written += std::size_t(step);
  }
  return ssize_t(size);
}

int StandardOutput::Close() {
  if (std::fflush(m_stream) != 0 && m_error == 0) m_error = errno;
  if (m_stream != stdout) std::fclose(m_stream);
  m_stream = nullptr;
  // A close reports what the system deferred; a copy's close does so as well, and leaves
  // descriptor 1 taken, so that no file opened later becomes standard output.
  const int copy = ::dup(STDOUT_FILENO);
  if (copy >= 0 && ::close(copy) != 0 && m_error == 0) m_error = errno;
  return m_error;
}

}  // namespace PendrelHost
