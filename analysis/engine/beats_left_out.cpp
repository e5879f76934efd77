#include "analysis/engine/beats_left_out.h"

#include <cmath>
#include <cstdio>

#include "analysis/engine/spectrum_cautions.h"

namespace Rhyth {

namespace {

constexpr double kMillisecondsInASecond = 1000.0;

// As the dialog's fields show a number: up to nine significant digits.
std::string DialogNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The significant digits a widened limit is told with.
constexpr int kWidenedLimitDigits = 4;

// `value` to four significant digits, rounded down (`up` false) or up.
std::string RoundedOutward(double value, bool up) {
  if (!(value != 0) || !std::isfinite(value)) return DialogNumber(value);
  const double unit =
      std::pow(10.0, std::floor(std::log10(std::fabs(value))) - (kWidenedLimitDigits - 1));
  // A value already on the unit's grid stays where it is, whatever its last bit says.
  const double steps = value / unit, nearest = std::round(steps);
  const double kept = std::fabs(steps - nearest) < 1e-9 ? nearest
                      : up                               ? std::ceil(steps)
                                                         : std::floor(steps);
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", kWidenedLimitDigits + 1, kept * unit);
  return text;
}

// A range of what the beats hold, to four significant digits.
std::string RangeOfBeats(double least, double most) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4g to %.4g", least, most);
  return text;
}

std::string CountOf(DWORD count, const char* what) { return std::to_string(count) + " " + what; }

// "27 ectopic by their RR interval, 12 unused (after an ectopic beat), ..." of the counts that
// are not 0; a reason of one beat speaks of "it", of several of "them".
std::string ReasonsLeftOut(const BeatUsage& usage) {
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
    if (*after) reason += (count == 1 ? "it" : "them") + std::string(after);
    text += (text.empty() ? "" : ", ") + CountOf(count, reason.c_str());
  }
  return text;
}

}  // namespace

std::string ClassifierLimitsText(const ClassifierLimits& limits) {
  return "RR Interval " + DialogNumber(limits.rrLow * kMillisecondsInASecond) + "-" +
         DialogNumber(limits.rrHigh * kMillisecondsInASecond) + " ms, Complexity " +
         DialogNumber(limits.complexityLow) + "-" + DialogNumber(limits.complexityHigh);
}

std::string WidenedLimitsText(const ClassifierLimits& limits) {
  return "RR Interval " + RoundedOutward(limits.rrLow * kMillisecondsInASecond, false) + "-" +
         RoundedOutward(limits.rrHigh * kMillisecondsInASecond, true) + " ms, Complexity " +
         RoundedOutward(limits.complexityLow, false) + "-" +
         RoundedOutward(limits.complexityHigh, true);
}

std::vector<std::string> LeftOutLines(const BeatUsage& usage, const ClassifierLimits& limits,
                                      const WaysToKeepBeats& ways) {
  if (usage.LeftOutByLimits() == 0) return {};
  return {
      EnteredBeatsText(usage.found, usage.entered) + "; the classifier's limits (" +
          ClassifierLimitsText(limits) + ") left out " +
          std::to_string(usage.found - usage.entered) + ": " + ReasonsLeftOut(usage),
      "the beats found have RR intervals of " +
          RangeOfBeats(usage.rrLeast * kMillisecondsInASecond,
                       usage.rrMost * kMillisecondsInASecond) +
          " ms and form factors of " + RangeOfBeats(usage.ffLeast, usage.ffMost) +
          ". To keep them, " + ways.byLimits + ", or " + ways.allNormal,
  };
}

std::string NoIntervalText(const BeatUsage& usage) {
  return "no interval entered the analysis (" +
         CountOf(usage.found, usage.found == 1 ? "beat found" : "beats found") +
         "), so it has no measurements";
}

}  // namespace Rhyth
