// Runs the built `pendrel` as a separate process, as a user does, and collects what it wrote
// and its exit status.
#pragma once

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CliTest {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

ProcessResult RunPendrel(const std::vector<std::string>& arguments);

// The same with standard output going to `output` (/dev/full, say) instead of being collected.
ProcessResult RunPendrelPrintingTo(const std::filesystem::path& output,
                                   const std::vector<std::string>& arguments);

// The same in two steps, for processes that run side by side: one started (its output and
// errors going to files of a folder of its own), and its result once it has ended.
struct StartedPendrel {
  int pid = 0;
  std::filesystem::path folder;
};
StartedPendrel StartPendrel(const std::vector<std::string>& arguments,
                            const std::filesystem::path& output = {});
ProcessResult FinishPendrel(const StartedPendrel& started);

// An environment variable as the processes started in the scope see it; as it was afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_before;
};

// A fresh folder under the system's temporary folder, removed by the caller.
std::filesystem::path MakeTempFolder();

std::string ReadText(const std::filesystem::path& path);
// What a shell command writes, its standard error after its standard output.
std::string CommandOutput(const std::string& command);
void WriteText(const std::filesystem::path& path, const std::string& text);
// How many lines a command's output has, counting line ends.
int LineCount(const std::string& text);
// How many times `what` stands in `text`.
int Occurrences(const std::string& text, const std::string& what);
// Standard error without the lines of the analysis's cautions on its spectral figures, which
// a recording of a few minutes or less always has.
std::string WithoutCautions(const std::string& err);

// The CSV printed by `analyse --csv`, as name → value (NaN for an empty cell).
using Measurements = std::vector<std::pair<std::string, double>>;
Measurements ParseMeasurementCsv(const std::string& csv);
double Value(const Measurements& measurements, const std::string& name);

// The tables of `analyse --online --csv` (time_s,beats_to_s,measurement,value,unit) by the
// recorded time each was printed at, with the time its beats reach (NaN without a beat).
struct TimedTable {
  double beatsReach = NAN;
  Measurements measurements;
};
std::map<double, TimedTable> ParseTimedMeasurementCsv(const std::string& csv);

inline std::filesystem::path SharedDataFolder() { return RHYTH_SHARED_DATA_DIR; }
inline std::filesystem::path MitdbExcerpt() { return SharedDataFolder() / "mitdb-100s" / "100s.hea"; }

}  // namespace CliTest
