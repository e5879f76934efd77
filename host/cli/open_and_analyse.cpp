#include "host/cli/open_and_analyse.h"

#include "host/cli/unanswered_question.h"

namespace PendrelHost {

namespace {

// A saved document analyses again with the new settings, keeping the beats edited by hand that
// still fit; a change that would discard any is refused unless the user said to discard them.
// Its analysis of a new region (--from, --to) follows the same rule.
void ApplySettingsOverEdits(AnalysisSession& session, const SettingsRequest& settings) {
  const std::string why = "the settings would discard beats edited by hand, so nothing was "
                          "changed (--discard-edits discards them)";
  AnswerQuestion(settings.discardEdits, [&] { ApplySettings(session, settings); }, why);
  if (session.FromDocumentFile() && (settings.from || settings.to)) {
    AnswerQuestion(settings.discardEdits, [&] { session.Analyse(); }, why);
  }
}

}  // namespace

AnalysisResults OpenAndAnalyse(AnalysisSession& session, const std::optional<std::string>& file,
                               const SyntheticEcgSettings& sample, const SettingsRequest& settings,
                               std::FILE* err) {
  if (file) {
    session.OpenFile(*file);
  } else {
    session.OpenSample(sample);
  }
  if (!settings.IsEmpty()) ApplySettingsOverEdits(session, settings);
  if (!session.FromDocumentFile()) session.Analyse();
  AnalysisResults results = session.Results();
  for (const std::string& message : session.TakeMessages()) {
    std::fprintf(err, "pendrel: %s\n", message.c_str());
  }
  if (const std::string kept = KeptEditsLine(results.edits); !kept.empty()) {
    std::fprintf(err, "pendrel: %s\n", kept.c_str());
  }
  return results;
}

}  // namespace PendrelHost
