// The RR intervals written through the host's save-as, as a user runs pendrel: the file another
// program reads, a refused target named with its reason, and a session script that answers the
// channel calculation's dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class RRExportFiles : public InTempFolder {};

TEST_F(RRExportFiles, TheMitdbExcerptsIntervalsReadBackByAnIndependentReader) {
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  const ProcessResult result = RunPendrel(
      {"analyse", MitdbExcerpt().string(), "--beats", File("beats.csv"), "--rr", File("rr.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string command = "/usr/bin/python3 " + std::string(CLI_TEST_DIR) +
                              "/check_rr_export.py '" + File("rr.txt") + "' '" +
                              File("beats.csv") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "see the checker's output above";
}

// A target that cannot be written is named with its reason, never the analysis's validity, and
// whatever stood there stays; without an analysis nothing is written.
TEST_F(RRExportFiles, ARefusedTargetIsNamedWithItsReasonAndKeepsTheEarlierFile) {
  WriteText(File("taken"), "earlier");
  fs::create_directory(File("folder"));
  const std::string analyse = "menu Rhyth|Analyse\n";
  const struct {
    std::string analysis;
    std::string target;
    std::string says;
  } cases[] = {
      {analyse, File("missing/rr.txt"), "the folder " + File("missing") + " does not exist"},
      {analyse, File("folder"), "cannot write " + File("folder") + ": it is a folder"},
      {"", File("taken"), "cannot write " + File("taken") + ": the document holds no analysis"},
  };
  for (const auto& c : cases) {
    WriteText(File("export.script"),
              "open sample --duration 20\n" + c.analysis + "export rr " + c.target + "\n");
    const ProcessResult result = RunPendrel({"run", File("export.script")});
    EXPECT_EQ(result.status, 1) << c.target;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("requires a valid"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(fs::is_directory(File("folder")));
  EXPECT_EQ(ReadText(File("taken")), "earlier");
  const ProcessResult saved = RunPendrel({"analyse", "--duration", "20", "--rr", File("taken")});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string text = ReadText(File("taken"));
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(RRExportFiles, ASessionScriptAnswersTheCalculationDialog) {
  WriteText(File("calc.script"),
            "open sample --duration 20\n"
            "menu Rhyth|Analyse\n"
            "calc Beat Rate; Set Guide Lines=0\n"
            "calc Heart Beats\n");
  const ProcessResult result = RunPendrel({"run", File("calc.script")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("added channel Calculation"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find(":4: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Heart Beats"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace CliTest
