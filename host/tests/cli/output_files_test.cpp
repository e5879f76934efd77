// The command line's own output files: a file of the target's name is only ever a whole one,
// a write that fails leaves whatever stood there as it was, every failure names the file and the
// system's reason, writes to one name at once each keep to their own file, a killed write's
// side file goes with the next write, and a target that is a link is written through it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <thread>
#include <vector>

#include "host/cli/analysis_session.h"
#include "host/cli/output_files.h"
#include "host/cli/plot_output.h"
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

// The names in a folder.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST_F(OutputFiles, AWholeFileReplacesTheEarlierOne) {
  const fs::path target = folder / "beats.csv";
  WriteText(target, "earlier");
  PendrelHost::WriteWholeFile(target, "new");
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(Names(folder), std::set<std::string>{"beats.csv"}) << "nothing but the target is left";
}

// Writes to one name from many threads at once, in many trials: each writes a file of its own,
// the file in place is one whose write said it was written, never one whose write said it
// failed (another took its place at once), and no side file is left.
TEST_F(OutputFiles, WritesToOneNameAtOnceLeaveTheFileOfAWriteThatSucceeded) {
  constexpr int kTrials = 40, kWriters = 8;
  const fs::path target = folder / "rr.txt";
  int replaced = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    std::vector<std::string> texts(kWriters), failures(kWriters);
    for (int w = 0; w < kWriters; ++w) {
      texts[std::size_t(w)] = "trial " + std::to_string(trial) + " writer " + std::to_string(w) + "\n" +
                              std::string(std::size_t(16384 * (w + 1)), char('a' + w));
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        failures[std::size_t(w)] = FailureOf([&] { PendrelHost::WriteWholeFile(target, texts[std::size_t(w)]); });
      });
    }
    for (std::thread& writer : writers) writer.join();
    const std::string kept = ReadText(target);
    const auto keptWriter = std::find(texts.begin(), texts.end(), kept) - texts.begin();
    ASSERT_LT(keptWriter, kWriters) << "the file is one writer's whole file";
    EXPECT_EQ(failures[std::size_t(keptWriter)], "") << "the file in place is one whose write succeeded";
    for (const std::string& failure : failures) {
      if (failure.empty()) continue;
      EXPECT_EQ(failure, "cannot write " + target.string() +
                             ": another save of the same name replaced it at the same moment");
      ++replaced;
    }
    ASSERT_EQ(Names(folder), std::set<std::string>{"rr.txt"}) << "no side file is left";
  }
  RecordProperty("writes replaced at once", replaced);
}

// What the write below is killed after.
constexpr std::size_t kWrittenBeforeTheKill = 100;
ssize_t WriteThenDie(int descriptor, const void* data, std::size_t) {
  if (::write(descriptor, data, kWrittenBeforeTheKill) > 0) ::raise(SIGKILL);
  return -1;
}

// A write killed half-way (a process ended by kill -9) leaves its side file; the next write of
// the same name removes it.
TEST_F(OutputFiles, TheNextWriteRemovesTheSideFileOfAKilledOne) {
  const fs::path target = folder / "beats.csv";
  WriteText(target, "earlier");
  const pid_t child = ::fork();
  if (child == 0) {
    const PendrelHost::FileWriteCalls system = PendrelHost::SystemFileWriteCalls();
    const PendrelHost::FileWriteCalls dying{system.open, &WriteThenDie, system.close};
    PendrelHost::WriteWholeFile(target, std::string(4096, 'x'), dying);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(Names(folder).size(), 2u) << "the killed write's side file is there";
  EXPECT_EQ(ReadText(target), "earlier");
  PendrelHost::WriteWholeFile(target, "new");
  EXPECT_EQ(Names(folder), std::set<std::string>{"beats.csv"});
  EXPECT_EQ(ReadText(target), "new");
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
    EXPECT_EQ(Names(folder), (std::set<std::string>{"copied.txt", "rr.txt"})) << "no side file is left";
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
      // The side file's name is cut short and could be made; the file's could not.
      {folder / (std::string(256, 'n') + ".csv"), "File name too long"},
      {folder / std::string(256, 'n') / "x.csv", "File name too long"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { PendrelHost::WriteWholeFile(c.target, "new"); }),
              "cannot write " + c.target.string() + ": " + c.says);
    EXPECT_EQ(FailureOf([&] { PendrelHost::CheckOutputFile(c.target); }),
              "cannot write " + c.target.string() + ": " + c.says)
        << "refused by the check before anything is written";
  }
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"folder", "pipe"}));
}

// A plot folder named by a link that names nothing yet is made where the link says, its missing
// folders too, as a file named by such a link is; the link stays a link. A link that names a
// file, or no end, is refused.
TEST_F(OutputFiles, APlotFolderNamedByALinkIsMadeWhereTheLinkSays) {
  fs::create_directory(folder / "elsewhere");
  const struct {
    const char* link;
    fs::path names;  // what the link holds
    fs::path made;
  } links[] = {
      {"near", "elsewhere/plots", folder / "elsewhere" / "plots"},
      {"deeper", "elsewhere/new/plots", folder / "elsewhere" / "new" / "plots"},
      {"absolute", folder / "elsewhere" / "absolute", folder / "elsewhere" / "absolute"},
      {"chain", "near", folder / "elsewhere" / "plots"},
  };
  for (const auto& l : links) {
    SCOPED_TRACE(l.link);
    fs::create_symlink(l.names, folder / l.link);
    EXPECT_EQ(FailureOf([&] { PendrelHost::PreparePlotFolder(folder / l.link); }), "");
    EXPECT_TRUE(fs::is_directory(l.made));
    EXPECT_EQ(fs::read_symlink(folder / l.link), l.names);
    PendrelHost::WriteWholeFile(folder / l.link / "x.svg", "new");
    EXPECT_EQ(ReadText(l.made / "x.svg"), "new");
  }
  WriteText(folder / "elsewhere" / "file", "kept");
  fs::create_symlink("elsewhere/file", folder / "to-file");
  fs::create_symlink("loop", folder / "loop");
  EXPECT_EQ(FailureOf([&] { PendrelHost::PreparePlotFolder(folder / "to-file"); }),
            "cannot write plots into " + (folder / "to-file").string() + ": Not a directory");
  EXPECT_EQ(FailureOf([&] { PendrelHost::PreparePlotFolder(folder / "loop"); }),
            "cannot write plots into " + (folder / "loop").string() + ": Too many levels of symbolic links");
  EXPECT_EQ(ReadText(folder / "elsewhere" / "file"), "kept");
}

// A link to a file, near or in another folder, relative or absolute, or through a chain of
// links, is written through: the file it names holds the new text, its side file was made beside
// that file, and the link is still the link it was. A link to what takes no file is refused as
// that is, and stays.
TEST_F(OutputFiles, ALinkIsWrittenThroughToTheFileItNames) {
  fs::create_directory(folder / "elsewhere");
  WriteText(folder / "copied.txt", "copied");
  const fs::path file = folder / "elsewhere" / "beats.csv";
  const struct {
    fs::path link;
    fs::path names;  // what the link holds
  } links[] = {
      {folder / "near.csv", "elsewhere/beats.csv"},
      {folder / "absolute.csv", file},
      {folder / "chain.csv", "near.csv"},
      {folder / "elsewhere" / "local.csv", "beats.csv"},
  };
  for (const auto& l : links) {
    for (const bool copy : {false, true}) {
      SCOPED_TRACE(l.link.string() + (copy ? " copied" : " written"));
      fs::remove(l.link);
      fs::create_symlink(l.names, l.link);
      WriteText(file, "earlier");
      if (copy) {
        PendrelHost::CopyWholeFile(folder / "copied.txt", l.link);
      } else {
        PendrelHost::WriteWholeFile(l.link, "new");
      }
      EXPECT_EQ(ReadText(file), copy ? "copied" : "new");
      EXPECT_TRUE(fs::is_symlink(l.link));
      EXPECT_EQ(fs::read_symlink(l.link), l.names);
      EXPECT_EQ(Names(folder / "elsewhere").count("beats.csv"), 1u);
      EXPECT_EQ(Names(folder / "elsewhere").size(), l.link.parent_path() == folder ? 1u : 2u)
          << "no side file is left";
    }
  }
  // A link that names no file yet makes it.
  fs::create_symlink("elsewhere/new.csv", folder / "dangling.csv");
  PendrelHost::WriteWholeFile(folder / "dangling.csv", "new");
  EXPECT_EQ(ReadText(folder / "elsewhere" / "new.csv"), "new");
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.csv"));

  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  const struct {
    fs::path names;
    std::string says;
  } refused[] = {
      {folder / "pipe", "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {folder / "elsewhere", "it is a folder"},
      {"loop.csv", "Too many levels of symbolic links"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.names);
    const fs::path link = folder / "loop.csv";
    fs::remove(link);
    fs::create_symlink(r.names, link);
    EXPECT_EQ(FailureOf([&] { PendrelHost::WriteWholeFile(link, "new"); }),
              "cannot write " + link.string() + ": " + r.says);
    EXPECT_EQ(fs::read_symlink(link), r.names);
  }
}

}  // namespace
}  // namespace CliTest
