#include "host/cli/open_and_analyse.h"

#include <array>

#include "host/cli/beat_usage.h"
#include "host/cli/message_line.h"
#include "host/cli/unanswered_question.h"
#include "host/document/host_selection.h"
#include "platform/win32/message_box.h"

namespace PendrelHost {

namespace {

// Whether the document's analysis is of the stretch selected: the settings dialog takes the
// selection as the region exactly as the host gives it, and a document reopened keeps the region
// it was saved with. Without an analysis the region is unset and never the selection.
bool AnalysedRegionIsSelection(AnalysisSession& session) {
  PendrelPosition start{}, end{};
  if (session.Data().Selected().GetRange(&start, &end) != S_OK) return false;
  const AnalysisSetup setup = session.Setup();
  return std::array<LONG, 4>{setup.startOffset, setup.startRecord, setup.endOffset,
                             setup.endRecord} ==
         std::array<LONG, 4>{start.offset, start.record, end.offset, end.record};
}

// A saved document analyses again with the new settings, keeping the beats edited by hand that
// still fit; a change that would discard any is refused unless the user said to discard them.
// Its analysis of a new region (--from, --to) follows the same rule. Added beats that the
// detection now finds give way to the beats found, which `err` is told. True when a span was
// given and the analysis is already of it: the settings dialog took it as the region and
// analysed it as it closed, or a saved document was analysed on it as it opened. The same
// region analysed again would find every beat a second time (and warn twice); a document on
// another region takes the new one only when analysed again.
bool ApplySettingsOverEdits(AnalysisSession& session, const SettingsRequest& settings,
                            std::FILE* err) {
  const bool document = session.FromDocumentFile();
  const HandEdits before = document ? session.ResultsWithoutMeasurements().edits : HandEdits{};
  const std::size_t boxes = win32::ShownMessageBoxes().size();
  const std::string why = "the settings would discard beats edited by hand, so nothing was "
                          "changed (--discard-edits discards them)";
  const bool span = settings.from || settings.to;
  if (span) session.Progress("Analysing ...");
  AnswerQuestion(settings.discardEdits, [&] { ApplySettings(session, settings); }, why);
  if (span) session.Progress("");
  const bool analysed = span && AnalysedRegionIsSelection(session);
  if (document && span && !analysed) {
    AnswerQuestion(settings.discardEdits, [&] { session.Analyse(); }, why);
  }
  // Without a question nothing was discarded: an added beat that went is one found now. (The
  // module's question says how many of each, when it asked.)
  if (!document || win32::ShownMessageBoxes().size() != boxes) return analysed;
  const std::string found =
      NowFoundLine(AddedNowFound(before, session.ResultsWithoutMeasurements().edits));
  if (!found.empty()) std::fprintf(err, "pendrel: %s\n", found.c_str());
  return analysed;
}

}  // namespace

// It has nothing to widen to without a beat the classifier read.
void ClassifyAllAsNormal(AnalysisSession& session, std::FILE* err) {
  const BeatUsage usage = CountBeatUsage(session.ResultsWithoutMeasurements().beats);
  if (usage.found == usage.unclassified) {
    if (usage.found > 0) {
      std::fprintf(err, "pendrel: no beat has an RR interval to classify: --all-normal changes "
                        "nothing\n");
    }
    return;
  }
  session.FireMenu(u"Rhyth|AllBeatsNormal");
  std::fprintf(err, "pendrel: every beat classified as normal: the limits are now %s\n",
               session.ResultsWithoutMeasurements().usageTexts.widenedLimits.c_str());
}

AnalysisResults OpenAndAnalyse(AnalysisSession& session, const std::optional<std::string>& file,
                               const SyntheticEcgSettings& sample, const SettingsRequest& settings,
                               std::FILE* err) {
  if (file) {
    session.OpenFile(*file);
  } else {
    session.OpenSample(sample);
  }
  const bool analysed = !settings.IsEmpty() && ApplySettingsOverEdits(session, settings, err);
  if (analysed) {
    session.CheckRecordingReads();
  } else if (!session.FromDocumentFile()) {
    session.Analyse();
  }
  if (settings.allNormal) ClassifyAllAsNormal(session, err);
  AnalysisResults results = session.Results();
  for (const std::string& message : session.TakeMessages()) PrintLine(err, "pendrel: " + message);
  if (const std::string kept = KeptEditsLine(results.edits); !kept.empty()) {
    std::fprintf(err, "pendrel: %s\n", kept.c_str());
  }
  PrintLines(results.usageTexts.LeftOut(UsageAdvice::kOptions), "pendrel: ", err);
  return results;
}

}  // namespace PendrelHost
