// The command's standard output as its commands print to it: a stream over descriptor 1 whose
// every write is checked. The first write that fails is kept with the system's reason, so that a
// command whose output was lost (a full disk, a closed pipe's end, /dev/full) ends saying so,
// with status 1, instead of as if it had printed. Buffered as the C library buffers standard
// output: by line on a terminal, in blocks otherwise. One per process, made by main for the
// command's length.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

namespace PendrelHost {

class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  std::FILE* Stream() const { return m_stream; }

  // Writes what is still buffered, then closes the stream and a copy of descriptor 1, which may
  // report a write the system deferred. The errno of the first failure on the way, or 0 when all that
  // was printed was written.
  int Close();

 private:
  static ssize_t WriteOut(void* self, const char* data, std::size_t size);

  std::FILE* m_stream = nullptr;
  int m_error = 0;
};

}  // namespace PendrelHost
