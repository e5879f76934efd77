// What the user is told of the beats an analysis found and did not use: how many were found
// and how many entered the analysis, and, when the classifier's limits left any out, the limits
// (in the units the settings dialog shows them), why each was left out, the range of the beats
// found and the two ways to keep them: limits that hold them, or every beat classified as
// normal. Each reader names those two ways in the words of where it is (the command line's
// options, a script's lines, the module's menu); the rest is said in the same words everywhere:
// on the command line's standard error and in the report. Plain UTF-8 text without line ends.
#pragma once

#include <string>
#include <vector>

#include "analysis/engine/beat_usage.h"
#include "analysis/settings/settings.h"

namespace Rhyth {

// The two ways to keep the beats the limits left out, each a clause that follows "To keep them,"
// and "or".
struct WaysToKeepBeats {
  std::string byLimits;   // "give limits that hold them (...)"
  std::string allNormal;  // "add --all-normal to classify every beat as normal"
};

// The lines when the limits left beats out, none otherwise: how many entered, the limits and
// what they left out by why; then the range of the beats found and the two ways to keep them.
std::vector<std::string> LeftOutLines(const BeatUsage& usage, const ClassifierLimits& limits,
                                      const WaysToKeepBeats& ways);

// "no interval entered the analysis (74 beats found), so it has no measurements".
std::string NoIntervalText(const BeatUsage& usage);

// The limits in the units the settings dialog shows them, each as it is told (limit_text.h):
// "RR Interval 800-1200 ms, Complexity 1-1.5" as typed; widened to the beats found,
// "RR Interval 603-1045 ms, Complexity 1.125-1.283".
std::string ClassifierLimitsText(const ClassifierLimits& limits);

}  // namespace Rhyth
