// What the user is told of the beats an analysis found and did not use: how many were found
// and how many entered the analysis, and, when the classifier left any out, its limits (in the
// units the settings dialog shows them), the range of the beats found, and the two ways to
// keep them: wider limits, or classifying every beat as normal. The limits and the exclusion
// are the analysis's own; this only says what they did. Plain values and texts.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/analysis_session.h"

namespace PendrelHost {

struct BeatUsage {
  std::size_t found = 0;    // beats of the analysed region
  std::size_t entered = 0;  // their intervals in the RR series
  // Left out, by why.
  std::size_t ectopicRR = 0, ectopicFF = 0, ectopicBoth = 0, unused = 0, unclassified = 0;
  // Of the unclassified: those without an RR interval (the first beat of a run), and those
  // with one but without a form factor; the rest have an RR interval but no change of RR (the
  // second beat of a run).
  std::size_t withoutRR = 0, withoutFF = 0;
  // The range of the RR intervals (s) and form factors of the beats the classifier read.
  double rrLeast = 0, rrMost = 0, ffLeast = 0, ffMost = 0;

  // Beats the classifier's limits left out, directly or with a beat next to them.
  std::size_t LeftOutByLimits() const { return ectopicRR + ectopicFF + ectopicBoth + unused; }
};

BeatUsage CountBeatUsage(const BeatRows& beats);

// How the reader keeps the beats the limits leave out, in the words of where they are.
enum class UsageAdvice {
  kOptions,      // pendrel analyse: --set and --all-normal
  kScriptLines,  // a session script: set and menu
};

// The lines (each ending in a line end) when the limits left beats out; empty otherwise.
std::string BeatUsageLines(const BeatUsage& usage, const AnalysisSetup& setup,
                           UsageAdvice advice);

// The line (without its line end) saying that no interval entered the analysis, which then
// has no measurements.
std::string NoIntervalLine(const BeatUsage& usage);

// "no beats found in WHERE" (without a line end); for a recording of several channels, which
// one was analysed and the others that --channel picks.
std::string NoBeatsLine(DataDocument& data, const AnalysisSetup& setup, const std::string& where);

// The limits as the settings dialog shows them, to nine significant digits: "RR Interval
// 800-1200 ms, Complexity 1-1.5"; or to `digits`. Limits widened from the beats found carry
// no digits anyone chose: they are told to four, as the classifier plot writes its box's
// values and the report its figures.
inline constexpr int kLimitDigitsShown = 9;
inline constexpr int kWidenedLimitDigits = 4;
std::string LimitsText(const AnalysisSetup& setup, int digits = kLimitDigitsShown);

// Each line of `lines` (each ending in a line end) on `err` after `prefix`.
void PrintLines(const std::string& lines, const std::string& prefix, std::FILE* err);

// What a script's analysis did with the beats, told after the line that changed it: what the
// limits left out, once for each analysis whose account differs from the last one told, and
// the beats added by hand that the detection now finds, as `pendrel analyse` says it. One per
// script run.
class BeatUsageNotes {
 public:
  // `where` is the line's "SCRIPT:N"; `asked` whether the module showed a message box during
  // the line (its question then said what became of the hand edits).
  void Tell(AnalysisSession& session, const std::string& where, bool asked, std::FILE* err);
  // The next line opens another document: its hand edits are not the last one's.
  void NewDocument() { m_edits.reset(); }

 private:
  std::string m_told;
  std::optional<HandEdits> m_edits;
};

}  // namespace PendrelHost
