#include "views/report/beat_notes.h"

#include "analysis/engine/spectrum_cautions.h"
#include "analysis/module_strings.h"
#include "core/format_stream.h"

namespace Rhyth {

namespace {

// The plain forms of the module's menu texts: its menu, the settings and the classification of
// every beat as normal.
constexpr UINT kMenuName = 28;
constexpr UINT kSettingsItem = 32;
constexpr UINT kAllNormalItem = 71;
constexpr UINT kTooFewBeatsText = 12;
constexpr UINT kAllLeftOutText = 1015;

std::string MenuPath(UINT item) {
  return ModuleString(kMenuName).ToUtf8String() + " > " + ModuleString(item).ToUtf8String();
}

// Beats were found that could have entered, had the limits held them: "not enough beats" would
// say less than the truth.
std::string UnavailableText(const BeatUsage& usage) {
  if (usage.LeftOutByLimits() == 0) return ModuleString(kTooFewBeatsText).ToUtf8String();
  return Quor::Format(ModuleString(kAllLeftOutText), usage.found).ToUtf8String();
}

}  // namespace

WaysToKeepBeats MenuWaysToKeepBeats() {
  return {"give limits that hold them (RR Interval in ms and Complexity, in " +
              MenuPath(kSettingsItem) + ")",
          "choose " + MenuPath(kAllNormalItem) + " to classify every beat as normal"};
}

std::vector<std::string> BeatNotes(const Settings& settings, const AnalysisEngine& engine) {
  std::vector<std::string> notes =
      LeftOutLines(engine.Usage(), settings.classifier, MenuWaysToKeepBeats());
  if (notes.empty()) notes.push_back(EnteredBeatsText(engine));
  return notes;
}

std::vector<std::string> NoFiguresNotes(const Settings& settings, const AnalysisEngine& engine) {
  std::vector<std::string> notes = {UnavailableText(engine.Usage())};
  for (std::string& line :
       LeftOutLines(engine.Usage(), settings.classifier, MenuWaysToKeepBeats())) {
    notes.push_back(std::move(line));
  }
  notes.push_back(NoIntervalText(engine.Usage()));
  return notes;
}

}  // namespace Rhyth
