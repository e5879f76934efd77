// Saved documents as users keep them: saves to one name at once from several processes, the
// side file a killed save leaves, and a document whose signature was damaged.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class DocumentSaves : public InTempFolder {
 protected:
  std::set<std::string> Names() const { return NamesIn(folder); }
  static std::set<std::string> NamesIn(const fs::path& in) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(in)) names.insert(entry.path().filename().string());
    return names;
  }
};

// `text` (ASCII) as the UTF-16 a document stores its names in.
std::string Utf16(const std::string& text) {
  std::string units;
  for (const char c : text) units += std::string{c, '\0'};
  return units;
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Runs pendrel with each file it writes limited to `bytes`: a write past the limit ends the
// process with SIGXFSZ in the middle of that write, as a kill -9 in the middle of a save does.
// No core is dumped.
ProcessResult RunPendrelKilledPast(rlim_t bytes, const std::vector<std::string>& arguments) {
  rlimit fileSize{}, core{};
  ::getrlimit(RLIMIT_FSIZE, &fileSize);
  ::getrlimit(RLIMIT_CORE, &core);
  const rlimit limited{bytes, fileSize.rlim_max}, noCore{0, core.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limited);
  ::setrlimit(RLIMIT_CORE, &noCore);
  const StartedPendrel started = StartPendrel(arguments);
  ::setrlimit(RLIMIT_FSIZE, &fileSize);
  ::setrlimit(RLIMIT_CORE, &core);
  return FinishPendrel(started);
}

// Whether a process has read all that was written to its script (a pipe) and waits for more.
bool WaitsForItsScript(const StartedPendrel& process, int script) {
  int unread = 0;
  ::ioctl(script, FIONREAD, &unread);
  const std::string waiting = ReadText("/proc/" + std::to_string(process.pid) + "/wchan");
  return unread == 0 && waiting.find("pipe") != std::string::npos;
}

// Four processes, each with a recording of its own open, save it to one name at the same moment,
// in a dozen trials: their scripts are pipes, and each gets its save line once all have opened
// their recordings. The document in place is always one whose process said it saved, never one
// whose process said it failed, and no side file is left. The trials are three cases of four,
// each run apart: a trial starts four processes, which on a busy machine take seconds each.
class DocumentSavesAtOnce : public DocumentSaves, public ::testing::WithParamInterface<int> {};

TEST_P(DocumentSavesAtOnce, SavesToOneNameAtOnceLeaveTheDocumentOfOneThatSaved) {
  constexpr int kTrials = 4, kSavers = 4;
  const ProcessResult ecg = RunPendrel({"channel", "--duration", "60", "Ch1"});
  ASSERT_EQ(ecg.status, 0) << ecg.err;
  for (int s = 0; s < kSavers; ++s) {
    WriteText(File("recording" + std::to_string(s) + ".csv"), "time_s,ECG_mV" + ecg.out.substr(ecg.out.find('\n')));
    ASSERT_EQ(::mkfifo(File("script" + std::to_string(s)).c_str(), 0600), 0);
  }
  int failed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(GetParam() * kTrials + trial);
    std::vector<StartedPendrel> savers;
    std::vector<int> scripts;
    for (int s = 0; s < kSavers; ++s) {
      savers.push_back(StartPendrel({"run", File("script" + std::to_string(s))}));
      scripts.push_back(::open(File("script" + std::to_string(s)).c_str(), O_WRONLY));
      const std::string open = "open " + File("recording" + std::to_string(s) + ".csv") + "\n";
      ASSERT_EQ(::write(scripts.back(), open.data(), open.size()), ssize_t(open.size()));
    }
    for (int s = 0; s < kSavers; ++s) {
      for (int wait = 0; wait < 60000 && !WaitsForItsScript(savers[std::size_t(s)], scripts[std::size_t(s)]); ++wait) {
        ::usleep(1000);
      }
    }
    const std::string save = "save " + File("doc.rhy") + "\n";
    for (const int script : scripts) ASSERT_EQ(::write(script, save.data(), save.size()), ssize_t(save.size()));
    for (const int script : scripts) ::close(script);
    std::vector<ProcessResult> results;
    for (const StartedPendrel& saver : savers) results.push_back(FinishPendrel(saver));

    const std::string saved = ReadText(File("doc.rhy"));
    int kept = -1;
    for (int s = 0; s < kSavers; ++s) {
      if (saved.find(Utf16("recording" + std::to_string(s) + ".csv")) != std::string::npos) kept = s;
    }
    ASSERT_GE(kept, 0) << "the document is one of the saves'";
    EXPECT_EQ(results[std::size_t(kept)].status, 0) << results[std::size_t(kept)].err;
    for (const ProcessResult& result : results) {
      EXPECT_TRUE(result.status == 0 || result.err.find("replaced it at the same moment") != std::string::npos)
          << result.err;
      failed += result.status != 0;
    }
    ASSERT_EQ(Names().count("doc.rhy"), 1u);
    ASSERT_EQ(Names().size(), 2 * std::size_t(kSavers) + 1) << "no side file is left";
  }
  RecordProperty("saves replaced at once", failed);
}

INSTANTIATE_TEST_SUITE_P(Apart, DocumentSavesAtOnce, ::testing::Range(0, 3));

// A save killed half-way leaves its side file, named for its process; the next save of the
// document, or opening it, removes it. A side file of a save still under way stays.
TEST_F(DocumentSaves, TheNextSaveOrOpenRemovesTheSideFileOfAKilledSave) {
  const std::string doc = File("doc.rhy");
  const std::string running = ".doc.rhy." + std::to_string(::getpid()) + "-7.partial";
  WriteText(File(running), "a save under way");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"analyse", "--duration", "10", "--save", doc},
        std::vector<std::string>{"analyse", doc}}) {
    const std::string killed = ".doc.rhy." + std::to_string(EndedProcess()) + "-0.partial";
    WriteText(File(killed), std::string(100000, 'x'));
    const ProcessResult result = RunPendrel(command);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Names(), (std::set<std::string>{"doc.rhy", running})) << command.size();
  }
}

// A save through a link, killed half-way, leaves its side file beside the file the link names,
// in another folder, and the earlier document there as it was; opening the document through the
// link removes the side file, as opening the file itself does, and the link stays.
TEST_F(DocumentSaves, OpeningThroughALinkRemovesTheSideFileOfASaveKilledThroughIt) {
  const fs::path files = folder / "files";
  fs::create_directory(files);
  const std::string link = File("doc.rhy");
  fs::create_symlink("files/doc.rhy", link);
  ASSERT_EQ(RunPendrel({"analyse", "--duration", "10", "--save", link}).status, 0);
  const std::string earlier = ReadText(files / "doc.rhy");
  // The document of 40 s holds its samples, far more than the limit.
  const ProcessResult killed =
      RunPendrelKilledPast(16384, {"analyse", "--duration", "40", "--save", link});
  ASSERT_EQ(killed.status, 128 + SIGXFSZ) << killed.err;
  ASSERT_EQ(NamesIn(files).size(), 2u) << "the killed save's side file is beside the document";
  EXPECT_EQ(ReadText(files / "doc.rhy"), earlier);
  const ProcessResult opened = RunPendrel({"analyse", link});
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(NamesIn(files), std::set<std::string>{"doc.rhy"});
  EXPECT_EQ(Names(), (std::set<std::string>{"doc.rhy", "files"}));
  EXPECT_TRUE(fs::is_symlink(link));
}

// A document whose first bytes, which mark it as one, were damaged is refused as a damaged
// document, not read as a recording of some other format, and is left as it is.
TEST_F(DocumentSaves, ADocumentWithADamagedSignatureIsRefusedAsOne) {
  const std::string doc = File("doc.rhy");
  ASSERT_EQ(RunPendrel({"analyse", "--duration", "10", "--save", doc}).status, 0);
  const std::string saved = ReadText(doc);
  const struct {
    const char* what;
    std::size_t at, length;
  } damages[] = {{"its first byte", 0, 1}, {"a byte of its title", 14, 1}, {"its whole title", 0, 64}};
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::string damaged = saved;
    for (std::size_t i = damage.at; i < damage.at + damage.length; ++i) damaged[i] = char(damaged[i] ^ 0x5A);
    WriteText(doc, damaged);
    const ProcessResult result = RunPendrel({"analyse", doc});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "pendrel analyse: " + doc +
                              ": the document is damaged: its signature, the bytes at its start that mark it "
                              "as a document, is not as it was saved\n");
    EXPECT_EQ(ReadText(doc), damaged);
  }
}

}  // namespace
}  // namespace CliTest
