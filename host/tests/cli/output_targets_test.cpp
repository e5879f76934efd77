// Where the command's outputs go when their names are no plain files: a link is written through
// to the file it names and stays the link it was; the file of standard output takes the bytes
// after what the command printed there; a folder, a device or a pipe is refused with status 1
// and left as it was. And what the command prints: a standard output that cannot take it ends
// the command with status 1 and one line saying so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

// An output: the option that writes it, the script's line that does, its file's name, and how
// the file it writes begins.
struct Output {
  const char* option;
  const char* scriptLine;  // the line without the file's name; null when the script has none
  const char* name;
  const char* begins;
};

const Output kOutputs[] = {
    {"--beats", "export beats", "beats.csv", "record,tick,time_s,"},
    {"--rr", "export rr", "rr.txt", ""},
    {"--save", "save", "doc.rhy", ""},
    {"--trace", nullptr, "trace.svg", "<?xml"},
};

class OutputTargets : public InTempFolder {
 protected:
  // Analyses a short stretch of the built-in sample with each output given and its file named
  // `name(output)`.
  template <typename Name>
  ProcessResult AnalyseInto(const std::vector<const Output*>& outputs, Name name) {
    std::vector<std::string> arguments{"analyse", "--duration", "40"};
    for (const Output* output : outputs) {
      arguments.push_back(output->option);
      arguments.push_back(name(*output));
    }
    return RunPendrel(arguments);
  }

  // The same through a script, with the outputs a script writes.
  template <typename Name>
  ProcessResult ScriptInto(const std::vector<const Output*>& outputs, Name name) {
    std::string script = "open sample --duration 40\nmenu Rhyth|Analyse\n";
    for (const Output* output : outputs) script += std::string(output->scriptLine) + " " + name(*output) + "\n";
    WriteText(File("script.txt"), script);
    return RunPendrel({"run", File("script.txt")});
  }

  static std::vector<const Output*> All(bool scripted) {
    std::vector<const Output*> all;
    for (const Output& output : kOutputs) {
      if (!scripted || output.scriptLine) all.push_back(&output);
    }
    return all;
  }
};

// Each output to a link in one folder that names its file in another: the file holds what was
// written, the link is still the link, and nothing else is left in either folder.
TEST_F(OutputTargets, ALinkToAFileIsWrittenThroughAndStaysALink) {
  for (const bool scripted : {false, true}) {
    SCOPED_TRACE(scripted ? "script" : "options");
    const fs::path links = folder / (scripted ? "script-links" : "links");
    const fs::path files = folder / (scripted ? "script-files" : "files");
    fs::create_directory(links);
    fs::create_directory(files);
    const std::vector<const Output*> outputs = All(scripted);
    for (const Output* output : outputs) {
      WriteText(files / output->name, "earlier");
      fs::create_symlink(fs::path("..") / files.filename() / output->name, links / output->name);
    }
    const auto link = [&](const Output& output) { return (links / output.name).string(); };
    const ProcessResult result = scripted ? ScriptInto(outputs, link) : AnalyseInto(outputs, link);
    ASSERT_EQ(result.status, 0) << result.err;
    for (const Output* output : outputs) {
      SCOPED_TRACE(output->name);
      const std::string written = ReadText(files / output->name);
      EXPECT_NE(written, "earlier");
      EXPECT_EQ(written.rfind(output->begins, 0), 0u) << written.substr(0, 80);
      EXPECT_TRUE(fs::is_symlink(links / output->name));
      EXPECT_EQ(fs::read_symlink(links / output->name), fs::path("..") / files.filename() / output->name);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(links), {}), std::ptrdiff_t(outputs.size()));
    EXPECT_EQ(std::distance(fs::directory_iterator(files), {}), std::ptrdiff_t(outputs.size()));
  }
}

// Each output to a link that names a folder, a device or a pipe: refused in one line that names
// the link and why, with status 1, before anything is written; the link and what it names stay.
// The options and the script's lines are cases of their own, each of many processes.
class OutputTargetsOfEachWriter : public OutputTargets, public ::testing::WithParamInterface<bool> {};

TEST_P(OutputTargetsOfEachWriter, ALinkToWhatTakesNoFileIsRefusedAndStays) {
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "sub");
  const struct {
    fs::path names;
    const char* why;
  } targets[] = {
      {folder / "sub", "it is a folder"},
      {"/dev/null", "it is not a regular file"},
      {folder / "pipe", "it is not a regular file"},
  };
  const bool scripted = GetParam();
  for (const Output* output : All(scripted)) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(scripted ? output->scriptLine : output->option) + " to " + target.names.string());
      const fs::path link = folder / output->name;
      fs::remove(link);
      fs::create_symlink(target.names, link);
      const auto name = [&](const Output&) { return link.string(); };
      const ProcessResult result = scripted ? ScriptInto({output}, name) : AnalyseInto({output}, name);
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find("cannot write " + link.string() + ": " + target.why + "\n"), std::string::npos)
          << result.err;
      EXPECT_EQ(fs::read_symlink(link), target.names);
    }
  }
  EXPECT_TRUE(fs::is_fifo(File("pipe")));
  EXPECT_TRUE(fs::is_empty(folder / "sub"));
}

INSTANTIATE_TEST_SUITE_P(Apart, OutputTargetsOfEachWriter, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ScriptLines" : "Options"; });

// A name the file system cannot hold, a part of it over 255 bytes, as the file's name, as its
// folder's or as what a link names, is refused in the system's words before anything is
// analysed, for every output; a script's line refuses it as well.
TEST_F(OutputTargets, ANameTooLongForTheFileSystemIsRefusedBeforeTheAnalysis) {
  const std::string tooLong(256, 'n');
  const Output report{"--report", nullptr, "report.html", ""};
  std::vector<const Output*> outputs = All(false);
  outputs.push_back(&report);
  for (const Output* output : outputs) {
    const fs::path link = folder / (std::string("link-") + output->name);
    fs::create_symlink(tooLong + output->name, link);
    for (const fs::path& name : {folder / (tooLong + output->name), folder / tooLong / output->name, link}) {
      SCOPED_TRACE(std::string(output->option) + " " + name.filename().string().substr(0, 12));
      const ProcessResult result = AnalyseInto({output}, [&](const Output&) { return name.string(); });
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "pendrel analyse: cannot write " + name.string() + ": File name too long\n");
      EXPECT_EQ(result.out, "") << "nothing is analysed";
    }
  }
  for (const Output* output : All(true)) {
    SCOPED_TRACE(output->scriptLine);
    const std::string name = (folder / (tooLong + output->name)).string();
    const ProcessResult result = ScriptInto({output}, [&](const Output&) { return name; });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(WithoutCautions(result.err),
              "pendrel run: " + File("script.txt") + ":3: cannot write " + name + ": File name too long\n");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), std::ptrdiff_t(outputs.size() + 1))
      << "nothing but the links and the script";
}

// An output named by standard output's file (its name in /proc, or a link to that) comes after
// what the command printed; a document, which only a file of its own can hold, is refused there.
TEST_F(OutputTargets, StandardOutputsFileTakesTheOutputAfterWhatWasPrinted) {
  const ProcessResult intoFile = RunPendrel({"analyse", "--duration", "40", "--csv", "--beats", File("beats.csv")});
  ASSERT_EQ(intoFile.status, 0) << intoFile.err;
  const std::string beats = ReadText(File("beats.csv"));
  fs::create_symlink("/proc/self/fd/1", File("stdout-link"));
  for (const std::string& name : {std::string("/proc/self/fd/1"), File("stdout-link")}) {
    SCOPED_TRACE(name);
    const ProcessResult result = RunPendrel({"analyse", "--duration", "40", "--csv", "--beats", name});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, intoFile.out + beats);
  }
  EXPECT_TRUE(fs::is_symlink(File("stdout-link")));
  const ProcessResult saved = RunPendrel({"analyse", "--duration", "40", "--save", File("stdout-link")});
  EXPECT_EQ(saved.status, 1);
  EXPECT_EQ(saved.err, "pendrel analyse: cannot write " + File("stdout-link") +
                           ": it is the command's standard output or error, which cannot hold a document\n");
  EXPECT_TRUE(fs::is_symlink(File("stdout-link")));
}

// Every command that prints, with a standard output that takes nothing: status 1, and one line
// that says what could not be written and why.
TEST_F(OutputTargets, AStandardOutputThatCannotBeWrittenEndsTheCommandSayingSo) {
  WriteText(File("print.txt"), "open sample --duration 60\nmenu Rhyth|Analyse\nprint\n");
  const struct {
    std::vector<std::string> arguments;
    const char* who;
  } commands[] = {
      {{"analyse", "--duration", "60"}, "pendrel analyse"},
      {{"analyse", "--duration", "60", "--csv"}, "pendrel analyse"},
      {{"analyse", "--duration", "61", "--online"}, "pendrel analyse"},
      {{"channel", "--duration", "2", "Ch1"}, "pendrel channel"},
      {{"channel", "--calc", "Beat Rate", "--duration", "60"}, "pendrel channel"},
      {{"menu"}, "pendrel menu"},
      {{"run", File("print.txt")}, "pendrel run"},
      {{"selftest", "--list"}, "pendrel selftest"},
      {{"analyse", "--help"}, "pendrel analyse"},
      {{"--help"}, "pendrel"},
      {{"--version"}, "pendrel"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.arguments.front() + " " + command.arguments.back());
    const ProcessResult result = RunPendrelPrintingTo("/dev/full", command.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(WithoutCautions(result.err), std::string(command.who) + ": cannot write standard output: the disk is full\n");
  }
}

}  // namespace
}  // namespace CliTest
