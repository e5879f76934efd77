// The temporary folders of a run that opens pages in the browser (the browser's profile, the
// plots' staging folder) are removed however the run ends: at its end, and when a signal it can
// catch (SIGINT, SIGTERM, SIGHUP) ends it, which it still ends by, the browser killed first. A
// run killed outright leaves them; the next run that starts the browser removes them, but only
// folders of their form whose process has ended, that are no links: a folder of a running
// process stays, a link stays and what it names is untouched.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

extern char** environ;

namespace CliTest {
namespace {

namespace fs = std::filesystem;

class TemporaryFoldersOfRuns : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    // The runs start with the signals as this process has them: one ignored (under nohup, say)
    // would stay ignored there.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    temporary = folder / "tmp";
    fs::create_directory(temporary);
  }

  // The folders the runs made there, by name.
  std::vector<std::string> Left() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temporary)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("pendrel-browser-") || name.starts_with("pendrel-staging-")) left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    return left;
  }

  // A run with these outputs of a sample long enough to be ended while it works, returned once the
  // browser has begun to write into its profile folder.
  StartedPendrel StartWithBrowser(const std::vector<std::string>& outputs) {
    const ScopedVariable tmp("TMPDIR", temporary.string());
    std::vector<std::string> arguments{"analyse", "--duration", "36000", "--sample-rate", "250"};
    arguments.insert(arguments.end(), outputs.begin(), outputs.end());
    const StartedPendrel started = StartPendrel(arguments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (std::chrono::steady_clock::now() < deadline && !BrowserWritesItsProfile()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return started;
  }

  // The folder is the only one of its kind there when a run starts.
  bool BrowserWritesItsProfile() const {
    for (const auto& entry : fs::directory_iterator(temporary)) {
      if (entry.path().filename().string().starts_with("pendrel-browser-") && !fs::is_empty(entry.path())) {
        return true;
      }
    }
    return false;
  }

  // How many processes were started with `folder` in their command line.
  static int ProcessesWorkingIn(const fs::path& folder) {
    int count = 0;
    std::error_code gone;
    for (const auto& entry : fs::directory_iterator("/proc", gone)) {
      const std::string line = ReadText(entry.path() / "cmdline");
      count += line.find(folder.string()) != std::string::npos;
    }
    return count;
  }

  fs::path temporary;
};

TEST_F(TemporaryFoldersOfRuns, ACaughtSignalEndsTheRunWithoutThem) {
  const struct {
    int signal;
    std::vector<std::string> outputs;
  } cases[] = {
      {SIGINT, {"--report", "r.html"}},
      {SIGTERM, {"--plots", "plots"}},
      {SIGHUP, {"--report", "r.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    std::vector<std::string> outputs = c.outputs;
    outputs[1] = File(outputs[1]);
    const StartedPendrel started = StartWithBrowser(outputs);
    ASSERT_EQ(Left().size(), 1u) << "the browser did not start";
    kill(started.pid, c.signal);
    const ProcessResult result = FinishPendrel(started);
    EXPECT_EQ(result.status, 128 + c.signal) << result.err;
    EXPECT_EQ(Left(), std::vector<std::string>{});
    // What a failing case left would be taken for the next one's.
    for (const std::string& left : Left()) fs::remove_all(temporary / left);
  }
}

TEST_F(TemporaryFoldersOfRuns, ARunThatEndsLeavesNothingInTheTemporaryFolder) {
  // A PDF report and plots go through the printer's spool folder as well as the browser's.
  const ScopedVariable tmp("TMPDIR", temporary.string());
  const ProcessResult run = RunPendrel({"analyse", "--duration", "20", "--report", File("r.pdf"),
                                        "--plots", File("plots")});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(File("r.pdf")));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(temporary)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{});
}

TEST_F(TemporaryFoldersOfRuns, AKilledRunsFoldersAreRemovedByTheNextRun) {
  const StartedPendrel killed = StartWithBrowser({"--report", File("r.html")});
  kill(killed.pid, SIGKILL);
  EXPECT_EQ(FinishPendrel(killed).status, 128 + SIGKILL);
  const std::vector<std::string> profile = Left();
  ASSERT_EQ(profile.size(), 1u) << "the browser did not start";
  EXPECT_TRUE(profile[0].starts_with("pendrel-browser-" + std::to_string(killed.pid) + "-"));
  // The browser's own processes end soon after the run they served, as a later run finds them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline && ProcessesWorkingIn(temporary / profile[0]) > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Folders of another process that has ended, and those that are not to be removed: one of a
  // running process, a link of the form to a folder, and a folder of another form.
  pid_t ended = 0;
  char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
  ASSERT_EQ(posix_spawn(&ended, argv[0], nullptr, nullptr, argv, environ), 0);
  waitpid(ended, nullptr, 0);
  const std::string ofEnded = "pendrel-browser-" + std::to_string(ended) + "-ended1";
  const std::string stagingOfEnded = "pendrel-staging-" + std::to_string(ended) + "-ended2";
  const std::string running = "pendrel-browser-" + std::to_string(getpid()) + "-abcdef";
  const std::string link = "pendrel-browser-" + std::to_string(ended) + "-linked";
  const std::string otherForm = "pendrel-browser-" + std::to_string(ended) + "-x";
  for (const std::string& made : {ofEnded, stagingOfEnded, running, otherForm}) {
    fs::create_directory(temporary / made);
    WriteText(temporary / made / "Local State", "{}");
  }
  fs::create_directory(folder / "named");
  WriteText(folder / "named" / "kept.txt", "kept");
  fs::create_directory_symlink(folder / "named", temporary / link);

  const ScopedVariable tmp("TMPDIR", temporary.string());
  const ProcessResult next = RunPendrel({"analyse", "--duration", "20", "--plots", File("plots")});
  ASSERT_EQ(next.status, 0) << next.err;
  std::vector<std::string> expected{running, link, otherForm};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Left(), expected);
  EXPECT_TRUE(fs::is_symlink(temporary / link));
  EXPECT_EQ(ReadText(folder / "named" / "kept.txt"), "kept");
}

}  // namespace
}  // namespace CliTest
