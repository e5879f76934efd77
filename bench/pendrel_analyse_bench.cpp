// `pendrel analyse` timed as a user runs it: the whole process (start, loading the module,
// reading the file, the detection chain, the analysis and the printed table) on MIT/WFDB
// records made from the built-in sample: 30 minutes at 360 Hz, a day at 1 kHz, and six hours at
// 1 kHz as one channel and as three (of which the first is analysed: the others should cost
// nothing); then on EDF files of the same: a day at 1 kHz, and six hours at 1 kHz as one channel
// and as three; and the day as CSV (time and value a row, 1.6 GB); a day at 360 Hz saved as a
// document and opened, and the same day read and saved as one. On the WFDB day, the lower
// bound too (analyse_lower_bound_bench: reading the record, converting it, one 135-tap low-pass
// pass and an envelope), run in turn with `pendrel analyse` three times each, and the ratio of
// their least and of their median times (with --day, only these: the start, the day as WFDB
// against its lower bound, and the day as CSV). Prints the wall time, the samples per second,
// the processor time, the page faults and the peak memory of the process (the run of least wall time of ten for 30 minutes, of three
// for the longer ones), after the same for the process start alone (`pendrel analyse --help`,
// the least of ten). With --week, a week at 1 kHz too, as WFDB and as EDF (one run each; the
// files take 0.9 and 1.2 GB), which shows whether memory grows with the recording. With --plots,
// instead: the plot output path, `pendrel analyse REC --plots DIR --report r.html`, on 30 minutes
// and on a day at 360 Hz (the least and the median of five runs), the browser's start and pages
// included; beside each, what it cannot take less than: on 30 minutes the report alone (the
// browser's start and one page), on the day the printed table alone (the analysis). The records
// are written once to a temporary folder and kept for later runs.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release --target pendrel_analyse_bench pendrel
//   build/release/bin/pendrel_analyse_bench [--week | --plots | --day | --help]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/edf_file.h"
#include "bench/pendrel_run.h"
#include "bench/wfdb_file.h"

namespace {

using BenchSupport::Run;
using BenchSupport::RunPendrel;

constexpr double kGain = 200.0;

// The pendrel measured: the one built beside the bench, or another build's (PENDREL_BENCH_EXE),
// so that a build before a change is measured by the same bench in the same run.
std::string Pendrel() {
  const char* other = std::getenv("PENDREL_BENCH_EXE");
  return other && *other ? other : PENDREL_EXECUTABLE;
}

// Runs `write` in a child process of its own. A process that pendrel is spawned from lends it
// its memory until pendrel starts, and the system counts the larger of the two as pendrel's
// peak: the bench itself must stay small, so the megabytes that make a record are not its own.
void WriteApart(const std::function<void()>& write) {
  const pid_t child = fork();
  if (child == 0) {
    write();
    _exit(0);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
}

std::filesystem::path Folder() {
  const auto folder = std::filesystem::temp_directory_path() / "rhyth-pendrel-analyse-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path Record(const std::string& name, double rate, double seconds) {
  const auto folder = Folder();
  const auto header = folder / (name + ".hea");
  if (!std::filesystem::exists(header)) {
    std::fprintf(stderr, "writing %s ...\n", header.c_str());
    WriteApart([&] {
      BenchSupport::WriteWfdb212(folder, name, BenchSupport::QuantisedSample(rate, seconds, kGain),
                                 rate, kGain);
    });
  }
  return header;
}

// The built-in sample as an EDF file of `channels` copies of its signal.
std::filesystem::path EdfFile(const std::string& name, double rate, double seconds, int channels) {
  const auto path = Folder() / (name + ".edf");
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "writing %s ...\n", path.c_str());
    WriteApart([&] {
      BenchSupport::WriteEdf16(path, BenchSupport::QuantisedSample(rate, seconds, kGain), int(rate),
                               kGain, channels);
    });
  }
  return path;
}

// The record saved as a document (`pendrel analyse RECORD --save`), once, as the records are.
std::filesystem::path DocumentOf(const std::filesystem::path& record, const std::string& name) {
  const auto path = Folder() / (name + ".rhy");
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "writing %s ...\n", path.c_str());
    RunPendrel({Pendrel(), "analyse", record.string(), "--csv", "--save", path.string()});
  }
  return path;
}

// An EDF file's data records `times` over.
std::filesystem::path RepeatedEdf(const std::filesystem::path& source, const std::string& name,
                                  int times) {
  const auto path = Folder() / (name + ".edf");
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "writing %s ...\n", path.c_str());
    WriteApart([&] { BenchSupport::WriteRepeatedEdf(source, path, times); });
  }
  return path;
}

// The words of a one-signal header written by WriteWfdb212: its record line and its signal line.
struct OneSignalHeader {
  std::vector<std::string> record, signal;
};

OneSignalHeader ReadOneSignalHeader(const std::filesystem::path& header) {
  std::ifstream in(header);
  OneSignalHeader words;
  for (auto* line : {&words.record, &words.signal}) {
    std::string text;
    std::getline(in, text);
    std::istringstream split(text);
    for (std::string word; split >> word;) line->push_back(word);
  }
  return words;
}

// A record of `channels` signals, each a copy of the one-signal record's signal file.
std::filesystem::path SeveralChannels(const std::filesystem::path& source, const std::string& name,
                                      int channels) {
  const auto header = Folder() / (name + ".hea");
  if (std::filesystem::exists(header)) return header;
  const OneSignalHeader words = ReadOneSignalHeader(source);
  std::ofstream out(header);
  out << name << " " << channels << " " << words.record[2] << " " << words.record[3] << "\n";
  for (int i = 0; i < channels; ++i) {
    const std::string file = name + "_" + std::to_string(i) + ".dat";
    std::filesystem::copy_file(Folder() / words.signal[0], Folder() / file,
                               std::filesystem::copy_options::overwrite_existing);
    out << file;
    for (std::size_t word = 1; word < words.signal.size(); ++word) out << " " << words.signal[word];
    out << "\n";
  }
  return header;
}

// The one-signal record's samples `times` over: a record that much longer. Format 212 keeps two
// samples in three bytes, so the source holds an even number of samples for the files to join.
std::filesystem::path Repeated(const std::filesystem::path& source, const std::string& name,
                               int times) {
  const auto header = Folder() / (name + ".hea");
  if (std::filesystem::exists(header)) return header;
  std::fprintf(stderr, "writing %s ...\n", header.c_str());
  OneSignalHeader words = ReadOneSignalHeader(source);
  WriteApart([&] {
    std::ifstream in(Folder() / words.signal[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(Folder() / (name + ".dat"), std::ios::binary);
    for (int i = 0; i < times; ++i) out << bytes;
  });
  // The checksum is the low 16 bits of the samples' sum, and so of `times` sums.
  const long checksum = std::stol(words.signal[6]);
  words.signal[0] = name + ".dat";
  words.signal[6] = std::to_string(int16_t(uint16_t((checksum * times) & 0xFFFF)));
  std::ofstream out(header);
  out << name << " 1 " << words.record[2] << " " << std::stoll(words.record[3]) * times << "\n";
  for (const std::string& word : words.signal)
    out << word << (&word == &words.signal.back() ? "\n" : " ");
  return header;
}

// Every one of `runs` runs, from the least wall time up; none when one fails.
std::vector<Run> SortedRuns(const char* title, const std::vector<std::string>& words, int runs) {
  std::vector<Run> all;
  for (int i = 0; i < runs; ++i) {
    all.push_back(RunPendrel(words));
    if (all.back().status != 0) {
      std::printf("%s: pendrel failed with status %d\n", title, all.back().status);
      return {};
    }
  }
  std::sort(all.begin(), all.end(),
            [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  return all;
}

// The run of least wall time of `runs`; an empty run when one fails.
Run Best(const char* title, const std::vector<std::string>& words, int runs) {
  const std::vector<Run> all = SortedRuns(title, words, runs);
  return all.empty() ? Run{} : all.front();
}

// What every run pays before it reads anything: starting the process and its libraries.
void MeasureStart() {
  const char* title = "process start (--help)";
  const Run best = Best(title, {Pendrel(), "analyse", "--help"}, 10);
  if (best.status != 0) return;
  std::printf("%-26s %8.3f s  %12s samples/s  %8.3f s CPU  %7ld page faults  %8.1f MB peak\n",
              title, best.seconds, "-", best.cpuSeconds, best.pageFaults, best.peakMegabytes);
}

// The least of `runs` runs: short runs are many, since on a busy machine a tenth of a second
// is easily disturbed.
void Measure(const char* title, const std::filesystem::path& record, double rate, double seconds,
             int runs) {
  const Run best = Best(title, {Pendrel(), "analyse", record.string(), "--csv"}, runs);
  if (best.status != 0) return;
  const double samples = rate * seconds;
  std::printf("%-26s %8.3f s  %12.0f samples/s  %8.3f s CPU  %7ld page faults  %8.1f MB peak\n",
              title, best.seconds, samples / best.seconds, best.cpuSeconds, best.pageFaults,
              best.peakMegabytes);
}

// `pendrel analyse RECORD` and the lower bound on the same record (analyse_lower_bound_bench:
// reading it, converting, one low-pass pass and an envelope), run in turn `runs` times each so
// that both meet the same load; prints the least and the median of each and their ratios.
void MeasureAgainstLowerBound(const char* title, const std::filesystem::path& record, int runs) {
  std::vector<Run> analyse, bound;
  for (int i = 0; i < runs; ++i) {
    analyse.push_back(RunPendrel({Pendrel(), "analyse", record.string(), "--csv"}));
    bound.push_back(RunPendrel({LOWER_BOUND_EXECUTABLE, record.string()}));
    if (analyse.back().status != 0 || bound.back().status != 0) {
      std::printf("%s: a run failed (pendrel %d, lower bound %d)\n", title, analyse.back().status,
                  bound.back().status);
      return;
    }
  }
  for (auto* sorted : {&analyse, &bound}) {
    std::sort(sorted->begin(), sorted->end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  }
  const std::size_t middle = analyse.size() / 2;
  std::printf("%-26s %8.3f s  median %6.3f s     %8.3f s CPU  %7ld page faults  %8.1f MB peak\n",
              "  its lower bound", bound.front().seconds, bound[middle].seconds,
              bound.front().cpuSeconds, bound.front().pageFaults, bound.front().peakMegabytes);
  std::printf("%-26s %8.2fx least, %.2fx median (pendrel analyse %.3f s, median %.3f s)\n",
              "  analyse / lower bound", analyse.front().seconds / bound.front().seconds,
              analyse[middle].seconds / bound[middle].seconds, analyse.front().seconds,
              analyse[middle].seconds);
}

// The one-signal record as CSV, its time in microseconds and each value in its shortest form,
// as `pendrel channel` prints it.
std::filesystem::path CsvFile(const std::string& name, double rate, double seconds) {
  const auto path = Folder() / (name + ".csv");
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "writing %s ...\n", path.c_str());
    WriteApart([&] {
      const std::vector<int> adc = BenchSupport::QuantisedSample(rate, seconds, kGain);
      const auto partial = Folder() / (name + ".csv.partial");
      std::FILE* out = std::fopen(partial.c_str(), "w");
      if (!out) return;
      std::fputs("time_s,ECG_mV\n", out);
      char value[32];
      for (std::size_t i = 0; i < adc.size(); ++i) {
        *std::to_chars(value, value + sizeof value, double(adc[i]) / kGain).ptr = '\0';
        std::fprintf(out, "%.6f,%s\n", double(i) / rate, value);
      }
      if (std::fclose(out) == 0) std::filesystem::rename(partial, path);
    });
  }
  return path;
}

// `pendrel analyse RECORD` with `outputs` written into the bench's folder. The median is
// printed beside the least: where the browser places the pages makes the times of one command
// spread by a second and more.
void MeasureOutputs(const char* title, const std::filesystem::path& record,
                    const std::vector<std::string>& outputs, int runs) {
  std::vector<std::string> words = {Pendrel(), "analyse", record.string()};
  words.insert(words.end(), outputs.begin(), outputs.end());
  const std::vector<Run> all = SortedRuns(title, words, runs);
  if (all.empty()) return;
  const Run& best = all.front();
  std::printf("%-26s %8.3f s  median %6.3f s     %8.3f s CPU  %7ld page faults  %8.1f MB peak\n",
              title, best.seconds, all[all.size() / 2].seconds, best.cpuSeconds, best.pageFaults,
              best.peakMegabytes);
}

constexpr char kUsage[] =
    "Usage: pendrel_analyse_bench [--week | --plots | --day | --help]\n"
    "\n"
    "Times `pendrel analyse` as whole processes: the process start alone, then 30 minutes at\n"
    "360 Hz, a day and six hours at 1 kHz (one and three channels) as MIT/WFDB records and EDF\n"
    "files, a day at 1 kHz against its lower bound and as CSV, and a day at 360 Hz saved as a\n"
    "document and opened, and read and saved; with the wall and processor time, samples per\n"
    "second, page faults and peak memory of each. It writes the recordings once (several GB)\n"
    "to the temporary folder, rhyth-pendrel-analyse-bench, and keeps them for later runs, and\n"
    "takes minutes.\n"
    "\n"
    "  --week   a week at 1 kHz too, as WFDB and as EDF (0.9 and 1.2 GB more)\n"
    "  --day    only the start, the day at 1 kHz against its lower bound, and the day as CSV\n"
    "  --plots  instead, analyse REC --plots DIR --report r.html on 30 minutes and a day at\n"
    "           360 Hz\n"
    "  --help   print this and nothing else\n"
    "\n"
    "PENDREL_BENCH_EXE names another build's pendrel to measure.\n";

enum class BenchMode { kDefault, kWeek, kPlots, kDay, kHelp };

// The mode its one argument asks for; false for anything else.
bool ReadBenchMode(int argc, char** argv, BenchMode& mode) {
  mode = BenchMode::kDefault;
  if (argc == 1) return true;
  if (argc > 2) return false;
  const std::string argument = argv[1];
  if (argument == "--week") {
    mode = BenchMode::kWeek;
  } else if (argument == "--plots") {
    mode = BenchMode::kPlots;
  } else if (argument == "--day") {
    mode = BenchMode::kDay;
  } else if (argument == "--help" || argument == "-h") {
    mode = BenchMode::kHelp;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr double kHour = 3600.0, kDay = 24 * kHour;
  BenchMode mode;
  // A bench that writes gigabytes runs only when asked for by what it knows.
  if (!ReadBenchMode(argc, argv, mode)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (mode == BenchMode::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (mode == BenchMode::kPlots) {
    const std::string report = (Folder() / "report.html").string();
    const std::vector<std::string> plots = {"--plots", (Folder() / "plots").string(), "--report",
                                            report};
    const auto halfHour = Record("half_hour_360", 360.0, 1800.0);
    MeasureOutputs("30 min at 360 Hz, report", halfHour, {"--report", report}, 5);
    MeasureOutputs("30 min at 360 Hz, plots", halfHour, plots, 5);
    const auto day = Record("day_360", 360.0, kDay);
    MeasureOutputs("24 h at 360 Hz, table", day, {}, 5);
    MeasureOutputs("24 h at 360 Hz, plots", day, plots, 5);
    return 0;
  }
  const bool dayOnly = mode == BenchMode::kDay;
  MeasureStart();
  if (!dayOnly)
    Measure("30 min at 360 Hz (WFDB)", Record("half_hour_360", 360.0, 1800.0), 360.0, 1800.0, 10);
  const auto day = Record("day_1000", 1000.0, kDay);
  Measure("24 h at 1 kHz (WFDB)", day, 1000.0, kDay, 3);
  MeasureAgainstLowerBound("24 h at 1 kHz (WFDB)", day, 3);
  Measure("24 h at 1 kHz (CSV)", CsvFile("day_1000", 1000.0, kDay), 1000.0, kDay, 3);
  if (dayOnly) return 0;
  const auto sixHours = Record("six_hours_1000", 1000.0, 6 * kHour);
  Measure("6 h at 1 kHz, 1 channel", sixHours, 1000.0, 6 * kHour, 3);
  Measure("6 h at 1 kHz, 3 channels", SeveralChannels(sixHours, "six_hours_1000_x3", 3), 1000.0,
          6 * kHour, 3);
  const auto edfDay = EdfFile("day_1000", 1000.0, kDay, 1);
  Measure("24 h at 1 kHz (EDF)", edfDay, 1000.0, kDay, 3);
  Measure("6 h at 1 kHz, 1 ch. (EDF)", EdfFile("six_hours_1000", 1000.0, 6 * kHour, 1), 1000.0,
          6 * kHour, 3);
  Measure("6 h at 1 kHz, 3 ch. (EDF)", EdfFile("six_hours_1000_x3", 1000.0, 6 * kHour, 3), 1000.0,
          6 * kHour, 3);
  const auto day360 = Record("day_360", 360.0, kDay);
  Measure("24 h at 360 Hz (document)", DocumentOf(day360, "day_360"), 360.0, kDay, 3);
  MeasureOutputs("24 h at 360 Hz, saved", day360,
                 {"--csv", "--save", (Folder() / "saved.rhy").string()}, 3);
  if (mode == BenchMode::kWeek) {
    Measure("7 days at 1 kHz (WFDB)", Repeated(day, "week_1000", 7), 1000.0, 7 * kDay, 1);
    Measure("7 days at 1 kHz (EDF)", RepeatedEdf(edfDay, "week_1000", 7), 1000.0, 7 * kDay, 1);
  }
  return 0;
}
