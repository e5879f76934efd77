// The analysis module's words on the beats its analysis left out, as the command line tells
// them: read once with each snapshot of the results, the two ways to keep the beats in the
// words of each place the reader is told (the options of `pendrel analyse`, a script's lines).
// Plain texts, owned by the results they were read with.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "analysis/module/analysis_results.h"

namespace PendrelHost {

// Where the reader is told how to keep the beats the limits leave out.
enum class UsageAdvice : std::size_t {
  kOptions,      // pendrel analyse: --set and --all-normal
  kScriptLines,  // a session script: set and menu
};

struct BeatUsageTexts {
  // By UsageAdvice: the lines, each ending in a line end, when the limits left beats out.
  std::array<std::string, 2> leftOut;
  // The line (without its line end) saying that no interval entered the analysis.
  std::string noInterval;
  // The limits as they are told once widened to the beats found, to four significant digits
  // rounded outward: "RR Interval 603-1045 ms, Complexity 1.125-1.283".
  std::string widenedLimits;

  const std::string& LeftOut(UsageAdvice advice) const { return leftOut[std::size_t(advice)]; }
};

// Empty texts where the module gives none.
BeatUsageTexts ReadBeatUsageTexts(Rhyth::IRhythAnalysisResults& results);

}  // namespace PendrelHost
