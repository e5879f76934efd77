// What the user is told of the beats an analysis found and did not use: how many were found
// and how many entered the analysis, and, when the classifier left any out, its limits (in the
// units the settings dialog shows them), the range of the beats found, and the two ways to
// keep them: wider limits, or classifying every beat as normal. The limits, the exclusion and
// the words are the analysis module's own (beat_usage_texts.h); this counts what the command
// line acts on and says it where the reader is. Plain values and texts.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "host/cli/analysis_session.h"

namespace PendrelHost {

struct BeatUsage {
  std::size_t found = 0;         // beats of the analysed region
  std::size_t entered = 0;       // their intervals in the RR series
  std::size_t unclassified = 0;  // beats the classifier could not read
};

BeatUsage CountBeatUsage(const BeatRows& beats);

// "no beats found in WHERE" (without a line end). A span analysed shorter than the longest
// interval the limits take (a selection, or a whole short recording) is named with its length,
// as too short for an interval; otherwise, for a recording of several channels, the line names
// the one analysed and the others that --channel picks.
std::string NoBeatsLine(DataDocument& data, const AnalysisSetup& setup, const std::string& where);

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
