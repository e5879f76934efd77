// A NUL byte in a session script's line: no word or name can hold one (a file's name would end at
// it, past its extension's check, and a message quoting the line would stop there). The line
// is refused whatever the action, in its name, its words or the file it names, its NUL shown as
// \x00 in the quote, and nothing of it is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

using NulBytesInScripts = InTempFolder;

TEST_F(NulBytesInScripts, ALineHoldingOneIsRefusedQuotedWhateverItsAction) {
  const std::string nul("\0", 1);
  // Each line with a NUL in the word or name it takes, after an analysis that any action could
  // work on; a line inside a dialog after the dialog's own line.
  const std::vector<std::string> lines = {
      "open out" + nul + ".csv",
      "open sample --duration" + nul + " 10",
      "open device out" + nul + ".csv",
      "select 1" + nul + " 2",
      "point 1" + nul,
      "menu Rhyth|Ana" + nul + "lyse",
      "answer o" + nul + "k",
      "print csv" + nul,
      "save out" + nul + ".rhy",
      "export rr out" + nul + ".txt",
      "export beats out" + nul + ".csv",
      "preset Hu" + nul + "man",
      "set RR Interval=600" + nul + "-1100",
      "calc Beat Rate" + nul,
      "drag band LF low 0.1" + nul,
      "drag box left 700" + nul,
      "click tachogram 1" + nul,
      "scale tachogram y Bottom=900" + nul,
      "zoom tachogram" + nul,
      "unzoom tachogram x" + nul,
      "copy tachogram out" + nul + ".svg",
      "print tachogram out" + nul + ".pdf",
      "start sampling" + nul,
      "sample 1" + nul,
      "dialog Rhyth|Settings" + nul,
      "dialog Rhyth|Settings\n  type RR Interval=800" + nul + "-1200",
      "dialog Rhyth|Settings\n  choose Preset=Mou" + nul + "se",
      "dialog Rhyth|Settings\n  click Advanced" + nul + "...",
      "dialog Rhyth|Settings\n  choose Preset=Custom\n  click Advanced...\n    preview out" + nul + ".png",
  };
  for (const std::string& line : lines) {
    const std::string script = File("script.txt");
    WriteText(script, "open sample --duration 10 --sample-rate 250\nmenu Rhyth|Analyse\n" + line + "\n");
    const ProcessResult result = RunPendrel({"run", script});
    std::string last = line.substr(line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1);
    last.erase(0, last.find_first_not_of(' '));
    const int number = 3 + Occurrences(line, "\n");
    std::string quoted = last;
    quoted.replace(quoted.find('\0'), 1, "\\x00");
    SCOPED_TRACE(quoted);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("pendrel run: " + script + ":" + std::to_string(number) +
                              ": a line cannot hold a NUL byte: '" + quoted + "'\n"),
              std::string::npos)
        << result.err;
    // Nothing but the script: no file of the name cut at the NUL, nor of any other.
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"script.txt"});
  }
}

}  // namespace
}  // namespace CliTest
