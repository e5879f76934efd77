// Temporary folders of a process: each made under the system's temporary folder (TMPDIR) as
// `PREFIX-PROCESS-XXXXXX`, the process's id in its name, and removed with all it holds when its
// owner lets it go or when a signal the process can catch ends it (caught_endings.h). A process
// killed outright leaves its folders behind: the next process that makes a folder of the same
// prefix removes those, but only folders of the prefix's form whose process has ended, that
// belong to the user and that are no links. The owner holds its folder for as long as it works
// in it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/caught_endings.h"

namespace Quor {

class TemporaryFolder {
 public:
  // Throws std::system_error when no folder can be made. `stopWriters`, when given, runs at a
  // caught ending before the folder is removed, to stop what may still write into it (a child
  // process that works in it).
  explicit TemporaryFolder(const std::string& prefix, std::function<void()> stopWriters = {});
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  std::unique_ptr<CaughtEndingAction> m_atEnding;
};

}  // namespace Quor
