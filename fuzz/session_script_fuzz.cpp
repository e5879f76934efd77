// The session scripts of `pendrel run`, read as the command reads them: the lines (byte order
// mark, comments, blank lines, words), and the values that lines carry which are read before
// anything runs (a NUL byte in a line, the numbers of select, point and sample, the options of open
// sample and open device sample). Nothing of a script runs: its actions open, write and click. A line must keep
// its words whole, without blanks around what follows its first word, and a value must be taken
// or refused with std::invalid_argument. Any crash, hang, sanitizer report, other exception or
// huge allocation is a finding.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/cli/option_values.h"
#include "host/cli/sample_options.h"
#include "host/cli/script_lines.h"
#include "host/recording/synthetic_ecg.h"

using namespace PendrelHost;

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The words are the line's text split at blanks, none empty; the rest is the text after the
// first word without blanks around it.
void CheckLine(const ScriptLine& line, int previous) {
  if (line.number <= previous || line.words.empty()) std::abort();
  if (line.text.find('#') != std::string::npos) std::abort();
  for (const std::string& word : line.words) {
    if (word.empty() || word.find('#') != std::string::npos) std::abort();
    for (const char c : word) {
      if (IsBlank(c)) std::abort();
    }
  }
  if (!line.rest.empty() && (IsBlank(line.rest.front()) || IsBlank(line.rest.back()))) {
    std::abort();
  }
}

// Reads the values the line carries the way its action reads them.
void ReadValues(const ScriptLine& line) {
  CheckNoNulByte(line);
  const std::vector<std::string>& words = line.words;
  const std::string& verb = words[0];
  if (verb == "open") {
    // open sample OPTION VALUE..., and open device sample OPTION VALUE...
    const std::size_t at = words.size() > 1 && words[1] == "device" ? 2 : 1;
    if (words.size() <= at || words[at] != "sample") return;
    SyntheticEcgSettings sample;
    for (std::size_t i = at + 1; i + 1 < words.size(); i += 2) {
      ParseSampleOption(words[i], words[i + 1], sample);
    }
  } else if (verb == "select" || verb == "point" || verb == "sample") {
    for (std::size_t i = 1; i < words.size(); ++i) NumberArgument(verb, words[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream script{std::string(RhythFuzz::AsText(data, size))};
  ScriptReader reader(script);
  ScriptLine line;
  int previous = 0;
  while (reader.Next(line)) {
    CheckLine(line, previous);
    previous = line.number;
    try {
      ReadValues(line);
    } catch (const std::invalid_argument&) {
    }
  }
  if (reader.LastLineNumber() < previous) std::abort();
  return 0;
}
