/*
 * Runs the `pendrel` executable as a child process with its standard output and error sent to
 * files in a fresh temporary folder, then waits for it, reads those files into a ProcessResult and
 * removes the folder. StartPendrel and FinishPendrel must be called in that order on the same
 * StartedPendrel; RunPendrel joins them for one process. ScopedVariable changes the environment
 * that spawned children inherit and puts it back when it goes out of scope. The rest are text
 * helpers: reading and writing files, parsing the measurement CSVs, counting lines and substrings,
 * and capturing a shell command's output.
 */
#include "host/tests/cli/pendrel_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Passed to posix_spawn so each child sees the variables a ScopedVariable has set.
extern char** environ;

namespace CliTest {

StartedPendrel StartPendrel(const std::vector<std::string>& arguments,
                            const std::filesystem::path& output) {
  // A pid of 0 marks a failed spawn: FinishPendrel then skips the wait but still reads and removes
  // the folder.
  StartedPendrel started{0, MakeTempFolder()};
  // When `output` is given, standard output goes there, no "out" file is made, and the collected
  // output comes back empty.
  const std::string out = (output.empty() ? started.folder / "out" : output).string();
  const std::string err = (started.folder / "err").string();
  std::vector<std::string> words{PENDREL_EXECUTABLE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into `words`, so `words` must stay alive until posix_spawn has returned.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn takes argv[0] as a path and does not search PATH.
  if (posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) started.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

ProcessResult FinishPendrel(const StartedPendrel& started) {
  ProcessResult result;
  if (started.pid != 0) {
    int status = 0;
    waitpid(started.pid, &status, 0);
    // A signal is reported as 128 plus its number, as a shell does: SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = ReadText(started.folder / "out");
  result.err = ReadText(started.folder / "err");
  std::filesystem::remove_all(started.folder);
  return result;
}

ProcessResult RunPendrel(const std::vector<std::string>& arguments) {
  return FinishPendrel(StartPendrel(arguments));
}

ProcessResult RunPendrelPrintingTo(const std::filesystem::path& output,
                                   const std::vector<std::string>& arguments) {
  return FinishPendrel(StartPendrel(arguments, output));
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : m_name(name) {
  // m_before stays empty for an unset variable, so the destructor unsets it rather than setting it
  // to an empty string.
  if (const char* before = std::getenv(name)) m_before = before;
  setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (m_before) {
    setenv(m_name.c_str(), m_before->c_str(), 1);
  } else {
    unsetenv(m_name.c_str());
  }
}

std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pendrel-cli-XXXXXX").string();
  // mkdtemp writes the created name over the XXXXXX in place, so `pattern` becomes the new
  // folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  return pattern;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::pair<std::string, double>> ParseMeasurementCsv(const std::string& csv) {
  std::vector<std::pair<std::string, double>> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    // The value lies between the first and last commas: "Average RR,800,ms" gives "800".
    const auto first = line.find(','), second = line.rfind(',');
    if (first == std::string::npos) continue;
    const std::string value = line.substr(first + 1, second - first - 1);
    // An empty cell gives NaN; text that is not a number makes std::stod throw.
    rows.emplace_back(line.substr(0, first), value.empty() ? NAN : std::stod(value));
  }
  return rows;
}

std::map<double, TimedTable> ParseTimedMeasurementCsv(const std::string& csv) {
  std::map<double, TimedTable> tables;
  std::map<double, std::string> texts;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  if (line != "time_s,beats_to_s,measurement,value,unit") {
    throw std::runtime_error("not the online CSV: " + line);
  }
  while (std::getline(in, line)) {
    // "12.5,10.2,Average RR,800,ms" gives time 12.5, reach 10.2 and the row "Average RR,800,ms".
    const auto first = line.find(','), second = line.find(',', first + 1);
    const double time = std::stod(line.substr(0, first));
    const std::string reach = line.substr(first + 1, second - first - 1);
    tables[time].beatsReach = reach.empty() ? NAN : std::stod(reach);
    std::string& text = texts[time];
    // Each time's rows start with a header line, because ParseMeasurementCsv skips the first line.
    if (text.empty()) text = "measurement,value,unit\n";
    text += line.substr(second + 1) + "\n";
  }
  for (const auto& [time, text] : texts) tables[time].measurements = ParseMeasurementCsv(text);
  return tables;
}

double Value(const std::vector<std::pair<std::string, double>>& measurements,
             const std::string& name) {
  for (const auto& [n, v] : measurements) {
    // The first row with the name wins if a name repeats.
    if (n == name) return v;
  }
  throw std::runtime_error("no measurement " + name);
}

int LineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

std::string WithoutCautions(const std::string& err) {
  std::string kept;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("caution: ") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

std::string CommandOutput(const std::string& command) {
  std::string text;
  // Standard error joins the pipe after standard output; if popen fails, the result is empty.
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

int Occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  // The search restarts one character past each match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace CliTest
