// Two outputs of one analysis that name one file would leave only the one written last, with no
// word of the other: every pair of output options naming one file is refused before anything is
// analysed, with status 2 and both options named, however the name is spelt (a path through "."
// or "..", a link to the file or to its folder, a hard link), and nothing is written; so is an
// output option given twice. The standard output takes several outputs, one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class OutputClashes : public InTempFolder {
 protected:
  // Every entry of the folder, with what the files hold.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      entries.push_back(entry.path().string() +
                        (entry.is_regular_file() && !entry.is_symlink() ? "=" + ReadText(entry.path()) : ""));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }
};

TEST_F(OutputClashes, EveryPairOfOutputsNamingOneFileIsRefusedBeforeTheAnalysis) {
  fs::create_directory(folder / "sub");
  fs::create_symlink(File("b.csv"), File("link.csv"));
  fs::create_directory_symlink(folder, File("here"));
  WriteText(File("kept.txt"), "kept\n");
  fs::create_hard_link(File("kept.txt"), File("hard.txt"));
  const struct {
    std::string first[2];
    std::string second[2];
  } cases[] = {
      {{"--beats", File("b.csv")}, {"--rr", File("b.csv")}},
      {{"--save", File("x.rhy")}, {"--beats", File("x.rhy")}},
      {{"--rr", File("out")}, {"--save", File("out")}},
      {{"--trace", File("t.svg")}, {"--beats", File("t.svg")}},
      {{"--report", File("r.html")}, {"--trace", File("r.html")}},
      {{"--report", File("r.html")}, {"--report", File("r.html")}},
      {{"--save", File("d.pdf")}, {"--report", File("d.pdf")}},
      {{"--rr", File("r.txt")}, {"--trace", File("r.txt")}},
      {{"--beats", File("sub/../b.csv")}, {"--rr", File("./b.csv")}},
      {{"--beats", File("link.csv")}, {"--rr", File("b.csv")}},
      {{"--beats", File("here/b.csv")}, {"--save", File("b.csv")}},
      {{"--rr", File("kept.txt")}, {"--beats", File("hard.txt")}},
      {{"--beats", File("p")}, {"--plots", File("p")}},
      {{"--trace", File("p/rhyth_tachogram_view.svg")},
       {"--plots", File("p") + " (" + File("p/rhyth_tachogram_view.svg") + ")"}},
  };
  const std::vector<std::string> before = Entries();
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"analyse", "--duration", "10", c.first[0], c.first[1], c.second[0]};
    // The plots' files are named by their folder.
    arguments.push_back(c.second[0] == "--plots" ? File("p") : c.second[1]);
    const ProcessResult result = RunPendrel(arguments);
    SCOPED_TRACE(c.first[0] + " " + c.first[1] + " " + c.second[0] + " " + c.second[1]);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pendrel analyse: " + c.first[0] + " " + c.first[1] + " and " + c.second[0] + " " +
                              c.second[1] + " name one file: only the one written last would be kept (pendrel "
                              "analyse --help)\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Entries(), before);
  }
}

// Of an output option given twice, the first would not be written: but for --report, which
// writes one report for each, each output option may be given once.
TEST_F(OutputClashes, AnOutputOptionGivenTwiceIsRefused) {
  for (const char* option : {"--beats", "--rr", "--save", "--trace", "--plots"}) {
    const ProcessResult result =
        RunPendrel({"analyse", "--duration", "10", option, File("a.svg"), option, File("b.svg")});
    EXPECT_EQ(result.status, 2) << option;
    EXPECT_EQ(result.err, "pendrel analyse: " + std::string(option) + " may be given once, not for " + File("a.svg") +
                              " and " + File("b.svg") + " (pendrel analyse --help)\n");
    EXPECT_TRUE(fs::is_empty(folder)) << option;
  }
}

TEST_F(OutputClashes, TheStandardOutputTakesSeveralOutputsInTurn) {
  const ProcessResult result =
      RunPendrel({"analyse", "--duration", "10", "--csv", "--rr", "/dev/stdout", "--beats", "/dev/stdout"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("measurement,value,unit\n"), std::string::npos);
  EXPECT_NE(result.out.find("record,tick,time_s,"), std::string::npos);
}

}  // namespace
}  // namespace CliTest
