// Process ids in the names of what a process leaves while it works (side files, temporary
// folders): the name says whose it is, so that another process can tell one whose owner has
// ended, killed before it could tidy up, from one still in use. Free functions, nothing kept.
#pragma once

#include <signal.h>

#include <cerrno>
#include <string_view>

namespace Quor {

// Digits only, at least one; false past what a long holds.
inline bool ReadDecimal(std::string_view text, long& number) {
  if (text.empty() || text.size() > 18) return false;
  number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

// No process of this id runs. A process of the user's own that runs, or one of another user's
// (which may not be signalled), has not ended.
inline bool ProcessHasEnded(long process) {
  return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

}  // namespace Quor
