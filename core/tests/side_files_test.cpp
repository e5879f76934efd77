// Side files: each has a name of its own beside its target, those of processes that have ended
// go when the next one is made, a move tells whether the file it moved is the one in place, and
// a target that is a link is the file the link names.
#include "core/side_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class SideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/side-files-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path folder;
};

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(SideFiles, EachHasANameOfItsOwnBesideItsTarget) {
  const std::string targets[] = {(folder / "doc.rhy").string(), (folder / "caf\xC3\xA9 \xFF.csv").string(),
                                 (folder / std::string(250, 'x')).string()};
  for (const std::string& target : targets) {
    std::set<std::string> given;
    for (int i = 0; i < 3; ++i) {
      const fs::path side = Quor::NewSideFileName(target);
      EXPECT_EQ(side.parent_path(), folder);
      EXPECT_LE(side.filename().string().size(), 255u) << "a name the file system takes";
      long process = 0;
      EXPECT_TRUE(Quor::IsSideFileOf(side.filename().string(), fs::path(target).filename().string(), process));
      EXPECT_EQ(process, long(::getpid()));
      EXPECT_TRUE(given.insert(side.string()).second) << side;
    }
  }
  long process = 0;
  for (const char* other : {"doc.rhy", ".doc.rhy.partial", ".doc.rhy.12.partial", ".doc.rhy.1-2.partial.x",
                            ".other.rhy.1-2.partial", ".doc.rhy.a-2.partial"}) {
    EXPECT_FALSE(Quor::IsSideFileOf(other, "doc.rhy", process)) << other;
  }
  EXPECT_EQ(Quor::NewSideFileName("doc.rhy").find('/'), std::string::npos) << "beside a relative name";
}

TEST_F(SideFiles, ThoseOfEndedProcessesAreRemovedAndNoOthers) {
  const std::string target = (folder / "doc.rhy").string();
  const std::string ended = "." + std::string("doc.rhy.") + std::to_string(EndedProcess()) + "-0.partial";
  const std::string running = ".doc.rhy." + std::to_string(::getppid()) + "-3.partial";
  const std::string ours = fs::path(Quor::NewSideFileName(target)).filename().string();
  const std::string otherTarget = ".other.rhy." + std::to_string(EndedProcess()) + "-0.partial";
  for (const std::string& name : {ended, running, ours, otherTarget, std::string("doc.rhy")}) {
    Write(folder / name, "bytes");
  }
  Quor::RemoveAbandonedSideFiles(target);
  EXPECT_EQ(Names(), (std::set<std::string>{running, ours, otherTarget, "doc.rhy"}));
}

TEST_F(SideFiles, AMoveTellsWhetherItsFileIsTheOneInPlace) {
  const std::string target = (folder / "doc.rhy").string();
  Write(target, "earlier");
  const std::string side = Quor::NewSideFileName(target);
  Write(side, "new");
  int error = -1;
  EXPECT_EQ(Quor::MoveSideFileIntoPlace(side, target, error), Quor::MoveOutcome::kInPlace);
  EXPECT_EQ(error, 0);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_EQ(Quor::MoveSideFileIntoPlace(side, target, error), Quor::MoveOutcome::kFailed);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(Names(), std::set<std::string>{"doc.rhy"});
}

// A link, or a chain of them, absolute or relative to its own folder, leads to the file it names,
// there or not yet; any other name is itself, and a chain that never ends is told as the system
// tells it.
TEST_F(SideFiles, ALinkedTargetIsTheFileItsLinksName) {
  fs::create_directory(folder / "a");
  fs::create_directory(folder / "b");
  Write(folder / "b" / "doc.rhy", "earlier");
  fs::create_symlink(folder / "b" / "doc.rhy", folder / "absolute");
  fs::create_symlink("../b/doc.rhy", folder / "a" / "relative");
  fs::create_symlink("a/relative", folder / "chain");
  fs::create_symlink("b/missing.rhy", folder / "dangling");
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  const struct {
    fs::path target;
    fs::path file;
  } cases[] = {
      {folder / "absolute", folder / "b" / "doc.rhy"},
      {folder / "a" / "relative", folder / "b" / "doc.rhy"},
      {folder / "chain", folder / "b" / "doc.rhy"},
      {folder / "dangling", folder / "b" / "missing.rhy"},
      {folder / "b" / "doc.rhy", folder / "b" / "doc.rhy"},
      {folder / "new.rhy", folder / "new.rhy"},
  };
  for (const auto& c : cases) {
    std::string resolved;
    int error = -1;
    ASSERT_TRUE(Quor::ResolveLinkedTarget(c.target.string(), resolved, error)) << c.target;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(fs::weakly_canonical(resolved), fs::weakly_canonical(c.file)) << c.target;
    EXPECT_EQ(fs::path(resolved).filename(), c.file.filename()) << "the link's file, not the link";
  }
  std::string resolved;
  int error = 0;
  EXPECT_FALSE(Quor::ResolveLinkedTarget((folder / "loop1").string(), resolved, error));
  EXPECT_EQ(error, ELOOP);
  // A link in the working folder, named without one.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  EXPECT_TRUE(Quor::ResolveLinkedTarget("chain", resolved, error));
  fs::current_path(before);
  EXPECT_EQ(fs::weakly_canonical(folder / resolved), fs::weakly_canonical(folder / "b" / "doc.rhy"));
}

}  // namespace
