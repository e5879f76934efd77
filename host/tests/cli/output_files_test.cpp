// The command line's own output files: a file of the target's name is only ever a whole one,
// a write that fails leaves whatever stood there as it was, and every failure names the file
// and the system's reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/cli/analysis_session.h"
#include "host/cli/output_files.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class OutputFiles : public InTempFolder {};

// What the failing calls below set errno to.
int g_failure = 0;

int FailingOpen(const char*) {
  errno = g_failure;
  return -1;
}
ssize_t FailingWrite(int, const void*, std::size_t) {
  errno = g_failure;
  return -1;
}
// A file system that takes no byte and says nothing: write answers 0.
ssize_t WriteNothing(int, const void*, std::size_t) { return 0; }
// A close that reports a write the system deferred.
int FailingClose(int descriptor) {
  ::close(descriptor);
  errno = g_failure;
  return -1;
}

// The message of the SessionError that `write` throws; empty when it throws none.
template <class Write>
std::string FailureOf(Write write) {
  try {
    write();
  } catch (const PendrelHost::SessionError& e) {
    return e.what();
  }
  return {};
}

TEST_F(OutputFiles, AWholeFileReplacesTheEarlierOneAndAFailedWriteKeepsIt) {
  const fs::path target = folder / "beats.csv";
  WriteText(target, "earlier");
  PendrelHost::WriteWholeFile(target, "new");
  EXPECT_EQ(ReadText(target), "new");

  // The partial name taken by a folder: the write fails after every check has passed.
  fs::create_directory(PendrelHost::PartialPathOf(target));
  EXPECT_EQ(FailureOf([&] { PendrelHost::WriteWholeFile(target, "lost"); }),
            "cannot write " + target.string() + ": it is a folder");
  EXPECT_EQ(ReadText(target), "new");
  fs::remove(PendrelHost::PartialPathOf(target));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "nothing but the target is left";
}

// Each failing call of the write, whether the file is written from text or copied, says the
// system's reason for the file and keeps the earlier one.
TEST_F(OutputFiles, AFailedWriteSaysWhyInTheSystemsWords) {
  const fs::path target = folder / "rr.txt", copied = folder / "copied.txt";
  WriteText(copied, "0.8\r\n");
  const PendrelHost::FileWriteCalls system = PendrelHost::SystemFileWriteCalls();
  const struct {
    PendrelHost::FileWriteCalls calls;
    int error;
    std::string says;
  } cases[] = {
      {{system.open, &FailingWrite, system.close}, ENOSPC, "the disk is full"},
      {{system.open, &FailingWrite, system.close}, EDQUOT, "the disk is full"},
      {{system.open, &WriteNothing, system.close}, 0, "the disk is full"},
      {{system.open, system.write, &FailingClose}, ENOSPC, "the disk is full"},
      {{&FailingOpen, system.write, system.close}, EACCES, "Permission denied"},
      {{&FailingOpen, system.write, system.close}, EROFS, "Read-only file system"},
      {{system.open, &FailingWrite, system.close}, EIO, "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    WriteText(target, "earlier");
    g_failure = c.error;
    const std::string expected = "cannot write " + target.string() + ": " + c.says;
    EXPECT_EQ(FailureOf([&] { PendrelHost::WriteWholeFile(target, "new", c.calls); }), expected);
    EXPECT_EQ(FailureOf([&] { PendrelHost::CopyWholeFile(copied, target, c.calls); }), expected);
    EXPECT_EQ(ReadText(target), "earlier");
    EXPECT_FALSE(fs::exists(PendrelHost::PartialPathOf(target)));
  }
}

// A target that is no regular file, or whose folder is missing, is refused before anything is
// written.
TEST_F(OutputFiles, ATargetThatCannotTakeAFileIsRefused) {
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  const struct {
    fs::path target;
    std::string says;
  } cases[] = {
      {folder / "pipe", "it is not a regular file"},
      {folder / "folder", "it is a folder"},
      {folder / "missing" / "x.csv", "the folder " + (folder / "missing").string() + " does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { PendrelHost::WriteWholeFile(c.target, "new"); }),
              "cannot write " + c.target.string() + ": " + c.says);
  }
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

}  // namespace
}  // namespace CliTest
