// The files pendrel writes, on a disk with no room left: a small file system of the test's own,
// mounted in a mount namespace where the system lets a test make one. Each output fails naming
// the file and the full disk, never the analysis, and what stood there is left as it was; what a
// command prints to a standard output on such a disk ends it with status 1, saying so.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class FullDisk : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    if (std::system("unshare -rm true > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "this system lets no test make a mount namespace of its own (unshare -rm)";
    }
  }
};

TEST_F(FullDisk, EachOutputSaysTheDiskIsFullAndKeepsTheEarlierFile) {
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  // Inside the namespace: the small file system, an earlier file at each target, the rest of
  // the room taken, then each output written; what pendrel said and the files are copied out.
  const struct {
    const char* option;
    const char* file;
  } outputs[] = {{"--save", "doc.rhy"},
                 {"--rr", "rr.txt"},
                 {"--beats", "beats.csv"},
                 {"--report", "report.pdf"}};
  std::string script = "mount -t tmpfs -o size=256k tmpfs '" + disk.string() + "' || exit 3\n";
  for (const auto& output : outputs) {
    script += "echo earlier > '" + (disk / output.file).string() + "'\n";
  }
  script += "dd if=/dev/zero of='" + (disk / "fill").string() + "' bs=4096 > /dev/null 2>&1\n";
  for (const auto& output : outputs) {
    const std::string saved = (folder / output.file).string();
    script += "'" PENDREL_EXECUTABLE "' analyse --duration 60 " + std::string(output.option) +
              " '" + (disk / output.file).string() + "' > /dev/null 2> '" + saved + ".err'\n" +
              "echo $? > '" + saved + ".status'\n" + "cp '" + (disk / output.file).string() +
              "' '" + saved + ".after'\n";
  }
  WriteText(File("full.sh"), script);
  ASSERT_EQ(std::system(("unshare -rm sh '" + File("full.sh") + "'").c_str()), 0);
  for (const auto& output : outputs) {
    SCOPED_TRACE(output.option);
    const std::string saved = File(output.file);
    const std::string err = WithoutCautions(ReadText(saved + ".err"));
    EXPECT_EQ(ReadText(saved + ".status"), "1\n");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_EQ(err.rfind("pendrel analyse: cannot write " + (disk / output.file).string() + ": ", 0),
              0u)
        << err;
    EXPECT_NE(err.find("the disk is full\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("analysis"), std::string::npos) << err;
    EXPECT_EQ(ReadText(saved + ".after"), "earlier\n");
  }
}

// Each command that prints, its standard output a file on a full 1 MB disk: status 1 and one line.
TEST_F(FullDisk, EachCommandThatPrintsSaysItsStandardOutputIsFull) {
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  WriteText(File("print.txt"), "open sample --duration 60\nmenu Rhyth|Analyse\nprint\n");
  const struct {
    const char* name;
    std::string arguments;
    const char* who;
  } commands[] = {
      {"table", "analyse --duration 60", "pendrel analyse"},
      {"csv", "analyse --duration 60 --csv", "pendrel analyse"},
      {"online", "analyse --duration 61 --online", "pendrel analyse"},
      {"channel", "channel --duration 2 Ch1", "pendrel channel"},
      {"calc", "channel --calc 'Beat Rate' --duration 60", "pendrel channel"},
      {"menu", "menu", "pendrel menu"},
      {"run", "run '" + File("print.txt") + "'", "pendrel run"},
      {"selftest", "selftest --list", "pendrel selftest"},
      {"help", "--help", "pendrel"},
  };
  std::string script = "mount -t tmpfs -o size=1m tmpfs '" + disk.string() + "' || exit 3\n" +
                       "dd if=/dev/zero of='" + (disk / "fill").string() + "' bs=4096 > /dev/null 2>&1\n";
  for (const auto& command : commands) {
    const std::string saved = File(command.name);
    script += "'" PENDREL_EXECUTABLE "' " + command.arguments + " > '" + (disk / command.name).string() +
              "' 2> '" + saved + ".err'\necho $? > '" + saved + ".status'\n";
  }
  WriteText(File("full.sh"), script);
  ASSERT_EQ(std::system(("unshare -rm sh '" + File("full.sh") + "'").c_str()), 0);
  for (const auto& command : commands) {
    SCOPED_TRACE(command.arguments);
    EXPECT_EQ(ReadText(File(command.name) + ".status"), "1\n");
    EXPECT_EQ(WithoutCautions(ReadText(File(command.name) + ".err")),
              std::string(command.who) + ": cannot write standard output: the disk is full\n");
  }
}

}  // namespace
}  // namespace CliTest
