#include "core/side_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "core/process_ids.h"

namespace Quor {

namespace {

constexpr std::string_view kSuffix = ".partial";
// The target's name in a side file's is cut to this many bytes, so that the side file's name
// stays within the 255 bytes a name may have.
constexpr std::size_t kLongestNamePart = 200;
// Links followed before a chain is taken for one that never ends, as the system takes it.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

std::string NameOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

std::string Prefix(const std::string& targetName) {
  return "." + targetName.substr(0, kLongestNamePart) + ".";
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The text of the link at `path`, or false when `path` is no link.
bool LinkText(const std::string& path, std::string& text) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  text.assign(std::size_t(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) return false;
    if (std::size_t(length) < text.size()) {
      text.resize(std::size_t(length));
      return true;
    }
    text.resize(text.size() * 2);  // the link changed since
  }
}

}  // namespace

bool ResolveLinkedTarget(const std::string& target, std::string& resolved, int& error) {
  error = 0;
  resolved = target;
  std::string text;
  for (int followed = 0; LinkText(resolved, text); ++followed) {
    if (followed == kMostLinks) {
      error = ELOOP;
      return false;
    }
    // A relative link names a file from the link's own folder.
    if (text.starts_with('/') || resolved.find('/') == std::string::npos) {
      resolved = text;
    } else {
      const std::string folder = FolderOf(resolved);
      resolved = (folder == "/" ? "" : folder) + "/" + text;
    }
  }
  return true;
}

std::string NewSideFileName(const std::string& target) {
  static std::atomic<unsigned long> given{0};
  const std::string folder = FolderOf(target);
  const std::string name = Prefix(NameOf(target)) + std::to_string(::getpid()) + "-" +
                           std::to_string(given++) + std::string(kSuffix);
  return target.find('/') == std::string::npos ? name : folder + (folder == "/" ? "" : "/") + name;
}

bool IsSideFileOf(const std::string& name, const std::string& targetName, long& process) {
  const std::string prefix = Prefix(targetName);
  if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view middle = std::string_view(name).substr(
      prefix.size(), name.size() - prefix.size() - kSuffix.size());
  const std::size_t dash = middle.find('-');
  long serial = 0;
  return dash != std::string_view::npos && ReadDecimal(middle.substr(0, dash), process) &&
         ReadDecimal(middle.substr(dash + 1), serial);
}

void RemoveAbandonedSideFiles(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string targetName = NameOf(target);
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    long process = 0;
    if (!IsSideFileOf(entry->d_name, targetName, process)) continue;
    if (process != ::getpid() && ProcessHasEnded(process)) {
      ::unlink((folder + "/" + entry->d_name).c_str());
    }
  }
  ::closedir(entries);
}

MoveOutcome MoveSideFileIntoPlace(const std::string& side, const std::string& target, int& error) {
  error = 0;
  struct stat written;
  if (::stat(side.c_str(), &written) != 0 || std::rename(side.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(side.c_str());
    return MoveOutcome::kFailed;
  }
  // Another save's file may have been moved over this one since: then that save is the one
  // that saved.
  struct stat placed;
  if (::stat(target.c_str(), &placed) != 0 || !SameFile(placed, written)) {
    return MoveOutcome::kReplacedMeanwhile;
  }
  return MoveOutcome::kInPlace;
}

}  // namespace Quor
