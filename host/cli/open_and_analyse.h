// The first steps that `pendrel analyse` and `pendrel channel --calc` share: the file (a
// recording or a saved document) or the built-in sample opened in a session, the settings
// answered to the module's settings dialog, and the Analyse command run. A saved document keeps
// its analysis, with the beats edited by hand, and is analysed again only with new settings,
// which keep those edits or are refused (see SettingsRequest::discardEdits).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "host/cli/analysis_session.h"
#include "host/cli/settings_options.h"

namespace PendrelHost {

// What the module reported in message boxes goes to `err`, a line each, then how many beats
// edited by hand the document keeps, and what the classifier's limits left out (beat_usage.h).
// With `settings.allNormal` every beat is classified as normal after the analysis, and `err`
// is told the limits that gives. Throws SettingsRefused for settings the dialog refuses or
// that would discard beats edited by hand, SessionError when the file cannot be opened or the
// analysis cannot run.
AnalysisResults OpenAndAnalyse(AnalysisSession& session, const std::optional<std::string>& file,
                               const SyntheticEcgSettings& sample, const SettingsRequest& settings,
                               std::FILE* err);

// The module's command that classifies every beat as normal, run after an analysis: it widens
// the classifier's limits to the beats found, and `err` is told the limits that gives (or that
// no beat has an RR interval to classify).
void ClassifyAllAsNormal(AnalysisSession& session, std::FILE* err);

}  // namespace PendrelHost
