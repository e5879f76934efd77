// What the report says of the beats it was made from, a paragraph each, in the words standard
// error gives them: how many of the beats found entered the analysis and, when the classifier's
// limits left some out, the limits, why each was left out and the two ways to keep them, named
// by the module's own menu items. The Notes box of a report and the page shown in place of a
// report without figures both hold them. Plain UTF-8 text, not yet escaped; built with the page.
#pragma once

#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/engine/beats_left_out.h"

namespace Rhyth {

// The two ways to keep the beats, as the reader of the report finds them: the settings' limits
// and the menu item that classifies every beat as normal.
WaysToKeepBeats MenuWaysToKeepBeats();

// What the limits left out and how to keep it; the count of the beats that entered alone when
// the limits left nothing out.
std::vector<std::string> BeatNotes(const Settings& settings, const AnalysisEngine& engine);

// The page's paragraphs when no interval entered: that the report is unavailable and why (too
// few beats, or how many were found, all of which the limits left out), what the limits left
// out and how to keep it, and that the analysis has no measurements.
std::vector<std::string> NoFiguresNotes(const Settings& settings, const AnalysisEngine& engine);

}  // namespace Rhyth
