#include "core/temporary_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/process_ids.h"

namespace Quor {

namespace {

// What mkdtemp puts after the last dash.
constexpr std::size_t kUniquePart = 6;

// The process whose folder of `prefix` `name` is; false for any other name.
bool IsTemporaryFolderOf(std::string_view name, const std::string& prefix, long& process) {
  if (name.size() <= prefix.size() + 2 + kUniquePart || !name.starts_with(prefix) ||
      name[prefix.size()] != '-' || name[name.size() - kUniquePart - 1] != '-') {
    return false;
  }
  const std::size_t begin = prefix.size() + 1;
  return ReadDecimal(name.substr(begin, name.size() - kUniquePart - 1 - begin), process);
}

void RemoveFolder(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// The processes that wrote into the folder were killed, but one may still end a write it had
// begun (a new file in a folder being removed): what it wrote is removed at the next try.
void RemoveFolderOfKilledWriters(const std::string& path) {
  constexpr int kTries = 50;
  constexpr auto kBetweenTries = std::chrono::milliseconds(20);
  for (int tries = 1;; ++tries) {
    RemoveFolder(path);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored) || tries == kTries) return;
    std::this_thread::sleep_for(kBetweenTries);
  }
}

// Removes the folders of `prefix` under `parent` that processes which have ended left behind.
void RemoveAbandonedTemporaryFolders(const std::string& parent, const std::string& prefix) {
  DIR* entries = ::opendir(parent.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    long process = 0;
    if (!IsTemporaryFolderOf(entry->d_name, prefix, process)) continue;
    if (process == ::getpid() || !ProcessHasEnded(process)) continue;
    const std::string path = parent + "/" + entry->d_name;
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) continue;
    RemoveFolder(path);
  }
  ::closedir(entries);
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix, std::function<void()> stopWriters) {
  std::error_code error;
  const std::string parent = std::filesystem::temp_directory_path(error).string();
  if (error) throw std::system_error(error);
  RemoveAbandonedTemporaryFolders(parent, prefix);
  std::string pattern = parent + "/" + prefix + "-" + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category());
  m_path = pattern;
  m_atEnding = std::make_unique<CaughtEndingAction>([path = m_path, stop = std::move(stopWriters)] {
    if (stop) stop();
    RemoveFolderOfKilledWriters(path);
  });
}

TemporaryFolder::~TemporaryFolder() {
  m_atEnding.reset();
  RemoveFolderOfKilledWriters(m_path);
}

}  // namespace Quor
