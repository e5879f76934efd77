// File names as the file system has them, any bytes: every command reads and writes files and
// folders whose names hold bytes that are no UTF-8, blanks, line breaks and letters beyond
// ASCII, and the messages that name them show each byte that is no printable text escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

struct OddName {
  std::string bytes;
  std::string shown;  // in messages
};

void PrintTo(const OddName& name, std::ostream* out) { *out << name.shown; }

const OddName kNames[] = {
    {"\xFF\xFEname", "\\xff\\xfename"},
    {"doc\xE9 latin-1", "doc\\xe9 latin-1"},
    {"with  blanks ", "with  blanks "},
    {"new\nline", "new\\x0aline"},
    {"\xC3\x96l caf\xC3\xA9 \xE6\x97\xA5", "\xC3\x96l caf\xC3\xA9 \xE6\x97\xA5"},
};

class OddNames : public InTempFolder, public ::testing::WithParamInterface<OddName> {
 protected:
  // A short ECG as CSV, in the folder of the odd name under a file of that name.
  void SetUp() override {
    InTempFolder::SetUp();
    name = GetParam().bytes;
    dir = folder / name;
    fs::create_directory(dir);
    const ProcessResult ecg = RunPendrel({"channel", "--duration", "20", "Ch1"});
    ASSERT_EQ(ecg.status, 0) << ecg.err;
    WriteText(In(".csv"), "time_s,ECG_mV" + ecg.out.substr(ecg.out.find('\n')));
  }

  // The file of the odd name with `suffix`, in the folder of the odd name.
  std::string In(const std::string& suffix) const { return (dir / (name + suffix)).string(); }
  // The same as messages show it.
  std::string Shown(const std::string& suffix) const {
    return (folder / GetParam().shown / (GetParam().shown + suffix)).string();
  }

  std::string name;
  fs::path dir;
};

TEST_P(OddNames, EveryCommandReadsAndWritesThem) {
  const ProcessResult analysed =
      RunPendrel({"analyse", In(".csv"), "--beats", In(".beats.csv"), "--rr", In(".rr.txt"), "--trace",
                  In(".svg"), "--report", In(".html"), "--save", In(".rhy")});
  ASSERT_EQ(analysed.status, 0) << analysed.err;
  for (const char* written : {".beats.csv", ".rr.txt", ".svg", ".html", ".rhy"}) {
    EXPECT_GT(fs::file_size(In(written)), 0u) << written;
  }
  // The report is titled with the recording's name, its odd bytes escaped.
  EXPECT_NE(ReadText(In(".html")).find(GetParam().shown + ".csv"), std::string::npos);

  const std::vector<std::vector<std::string>> commands = {
      {"analyse", In(".rhy"), "--csv"},
      {"channel", In(".csv"), "--to", "1", "Ch1 * 2"},
      {"channel", "--calc", "Beat Rate", In(".rhy")},
      {"menu", In(".rhy")},
  };
  for (const std::vector<std::string>& command : commands) {
    const ProcessResult result = RunPendrel(command);
    EXPECT_EQ(result.status, 0) << command[0] << ": " << result.err;
    EXPECT_GT(LineCount(result.out), 1) << command[0];
  }

  // A script of that name; a line cannot hold a line break, so such a script opens the sample.
  const bool oneLine = name.find('\n') == std::string::npos;
  WriteText(In(".script"), std::string(oneLine ? "open " + In(".csv") : "open sample --duration 20") +
                               "\nmenu Rhyth|Analyse\nsave " + (oneLine ? In(".2.rhy") : File("2.rhy")) + "\n");
  const ProcessResult script = RunPendrel({"run", In(".script")});
  EXPECT_EQ(script.status, 0) << script.err;
  EXPECT_TRUE(fs::exists(oneLine ? In(".2.rhy") : File("2.rhy")));
}

TEST_P(OddNames, MessagesShowThemEscaped) {
  const struct {
    std::vector<std::string> command;
    std::string message;
  } cases[] = {
      {{"analyse", In(".missing.csv")},
       "pendrel analyse: cannot open " + Shown(".missing.csv") + ": No such file or directory\n"},
      {{"analyse", In(".csv"), "--beats", In(".none") + "/x.csv"},
       "pendrel analyse: cannot write " + Shown(".none") + "/x.csv: the folder " + Shown(".none") +
           " does not exist\n"},
      {{"run", In(".missing.script")},
       "pendrel run: cannot read " + Shown(".missing.script") + ": No such file or directory\n"},
      {{"channel", In(".missing.csv"), "Ch1"},
       "pendrel channel: " + Shown(".missing.csv") + ": no such file\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = RunPendrel(c.command);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_EQ(result.err, c.message);
  }
}

// A message that quotes bytes read from a file (a binary file given as a CSV) escapes them too.
TEST(OddBytes, MessagesQuotingAFilesBytesShowThemEscaped) {
  const fs::path folder = MakeTempFolder();
  const std::string csv = (folder / "binary.csv").string();
  WriteText(csv, "\x89PNG\r\x1A\xFF,a\n0,1\n0.01,2\n");
  const ProcessResult result = RunPendrel({"analyse", csv});
  fs::remove_all(folder);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "pendrel analyse: " + csv +
                            ":1: the first column must be time_s, not '\\x89PNG\\x0d\\x1a\\xff'\n");
}

INSTANTIATE_TEST_SUITE_P(Names, OddNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<OddName>& info) {
                           return "name" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace CliTest
