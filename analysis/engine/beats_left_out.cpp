/*
 * Writes the report lines telling why beats found did not enter the RR series. LeftOutLines gives
 * nothing unless the classifier's limits left beats out; otherwise one line with the entered
 * count, the limits and a tally of reasons, and one with the range of the beats found and the ways
 * to keep them. NoIntervalText covers an analysis into which no interval entered.
 */
#include "analysis/engine/beats_left_out.h"

#include "analysis/engine/limit_text.h"
#include "analysis/engine/spectrum_cautions.h"

namespace Rhyth {

namespace {

// RR limits are held in seconds and told in milliseconds: 0.6527 s is told as 652.7.
constexpr double kMillisecondsInASecond = 1000.0;

// "652.7-994.5": a pair of limits as they are told.
std::string LimitsText(double low, double high, double factor, const char* between) {
  return LimitText(low, factor, LimitSide::kLow) + between +
         LimitText(high, factor, LimitSide::kHigh);
}

std::string CountOf(DWORD count, const char* what) { return std::to_string(count) + " " + what; }

// "27 ectopic by their RR interval, 12 unused (after an ectopic beat), ..." of the counts that
// are not 0; a reason of one beat speaks of "it", of several of "them".
std::string ReasonsLeftOut(const BeatUsage& usage) {
  // Count tallies an unclassified beat as at most one of withoutRR or withoutFF, so the rest lack
  // only a change of RR.
  const DWORD withoutChange = usage.unclassified - usage.withoutRR - usage.withoutFF;
  const struct {
    DWORD count;
    const char* what;
    const char* after;  // said after "it" or "them", when not empty
  } reasons[] = {
      {usage.ectopicRR, "ectopic by their RR interval", ""},
      {usage.ectopicFF, "ectopic by their form factor", ""},
      {usage.ectopicBoth, "ectopic by both", ""},
      {usage.unused, "unused (after an ectopic beat)", ""},
      {usage.withoutRR, "unclassified (no RR interval before ", ")"},
      {withoutChange, "unclassified (an RR interval but no change of RR before ", ")"},
      {usage.withoutFF, "unclassified (no form factor)", ""},
  };
  std::string text;
  for (const auto& [count, what, after] : reasons) {
    if (count == 0) continue;
    std::string reason = what;
    // One beat reads "(no RR interval before it)", three "(no RR interval before them)".
    if (*after) reason += (count == 1 ? "it" : "them") + std::string(after);
    text += (text.empty() ? "" : ", ") + CountOf(count, reason.c_str());
  }
  return text;
}

}  // namespace

std::string ClassifierLimitsText(const ClassifierLimits& limits) {
  return "RR Interval " + LimitsText(limits.rrLow, limits.rrHigh, kMillisecondsInASecond, "-") +
         " ms, Complexity " + LimitsText(limits.complexityLow, limits.complexityHigh, 1, "-");
}

std::vector<std::string> LeftOutLines(const BeatUsage& usage, const ClassifierLimits& limits,
                                      const WaysToKeepBeats& ways) {
  // Beats left out only as unclassified give no lines.
  if (usage.LeftOutByLimits() == 0) return {};
  return {
      EnteredBeatsText(usage.found, usage.entered) + "; the classifier's limits (" +
          ClassifierLimitsText(limits) + ") left out " +
          std::to_string(usage.found - usage.entered) + ": " + ReasonsLeftOut(usage),
      "the beats found have RR intervals of " +
          LimitsText(usage.rrLeast, usage.rrMost, kMillisecondsInASecond, " to ") +
          " ms and form factors of " + LimitsText(usage.ffLeast, usage.ffMost, 1, " to ") +
          ". To keep them, " + ways.byLimits + ", or " + ways.allNormal,
  };
}

std::string NoIntervalText(const BeatUsage& usage) {
  // One beat reads "1 beat found", five "5 beats found".
  return "no interval entered the analysis (" +
         CountOf(usage.found, usage.found == 1 ? "beat found" : "beats found") +
         "), so it has no measurements";
}

}  // namespace Rhyth
